/*
 * Builds the JSON of a playable level for a requested piece count, without reading any asset.
 * Template first computes grid positions and a mounting tree, then derives the explosion groups
 * from the depths in that tree. It writes the pieces twice: PlayPiece makes a flat list of
 * exploded, tappable pieces, while ReferencePiece nests them in their assembled pose. The two
 * copies are matched by pieceID, and references between objects are name paths, so object names
 * and path strings have to change together.
 */
#include "puzzle/GeneratedLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using nlohmann::json;

namespace GeneratedLevel {

namespace {

// Used both as the layer of the pieces and, shifted into a bit mask (1 << 8 = 256), as the layer
// taps are tested against; the two must agree or no piece could be hit.
constexpr int kPieceLayer = 8;
constexpr float kSpacing = 1.0f;  // assembled grid step
constexpr float kExplode = 2.2f;  // exploded distance from the centre, times the assembled one

// Working data for one piece. Indices count from 0 with -1 for no target, while the written
// pieceID counts from 1, so piece 0 becomes ID 1 and a target of -1 is written unchanged.
struct Piece {
    int target = -1;
    int depth = 0;
    float x = 0, y = 0, z = 0;  // assembled, in the puzzle's space
};

std::string Name(int i) {
    return "Piece" + std::to_string(i);
}

json Vec(float x, float y, float z) {
    return json::array({x, y, z});
}

// The renderer starts disabled, so a piece shows no trail until something switches it on.
json Trail(const char* name, const char* colour) {
    return {{"name", name},
            {"components", json::array({{{"type", "TrailRenderer"},
                                         {"enabled", false},
                                         {"time", 0.3},
                                         {"startWidth", 0.16},
                                         {"endWidth", 0.0},
                                         {"startColor", colour},
                                         {"endColor", "#FFFFFF00"},
                                         {"minVertexDistance", 0.05},
                                         {"material", {{"shader", "Trail"}, {"blend", "additive"}}}}})}};
}

// With no continuous emission and no play on awake, the 14 particles come out as a single burst at
// time 0 when the system is played.
json Sparkle() {
    return {{"name", "MountSparkle"},
            {"components", json::array({{{"type", "ParticleSystem"},
                                         {"playOnAwake", false},
                                         {"looping", false},
                                         {"duration", 0.3},
                                         {"startLifetime", 0.45},
                                         {"startSpeed", 2.2},
                                         {"startSize", 0.12},
                                         {"emissionRate", 0},
                                         {"bursts", json::array({{{"time", 0}, {"count", 14}}})},
                                         {"shape", "Sphere"},
                                         {"shapeRadius", 0.2},
                                         {"material", {{"shader", "Particles"}, {"blend", "additive"}}}}})}};
}

// Makes the tappable copy of a piece, placed at its exploded position directly under the puzzle
// object.
json PlayPiece(int i, const Piece& p) {
    const std::string path = "Puzzle/" + Name(i);
    char colour[8];
    // Spreads the colours by stepping each channel differently, within 60 to 249. That is two hex
    // digits per channel, so the text and its terminator fill the 8 bytes exactly. Piece 1 gives
    // 97, 131 and 173, which is #6183AD.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", 60 + (i * 37) % 190, 60 + (i * 71) % 190,
                  60 + (i * 113) % 190);
    json piece = {{"type", "PuzzlePiece"},
                  {"pieceID", i + 1},
                  {"targetPuzzlePieceID", p.target < 0 ? -1 : p.target + 1},
                  {"isStable", p.target < 0}};
    // The base has no target to fly to, so it gets no trail references although the trail objects
    // exist under it.
    if (p.target >= 0) {
        piece["trailRendererGoingTarget"] = path + "/TrailToTarget";
        piece["trailRendererGoingDefault"] = path + "/TrailToDefault";
    }
    // Positions are scaled from the grid centre, so a piece at x = -1 starts at -2.2. The base
    // keeps factor 1, because it is fixed and already stands where it belongs.
    const float k = p.target < 0 ? 1.0f : kExplode;
    return {
        {"name", Name(i)},
        {"layer", kPieceLayer},
        {"position", Vec(p.x * k, p.y * k, p.z * k)},
        {"components",
         json::array({piece,
                      {{"type", "MeshFilter"},
                       {"shape", "roundedBox"},
                       {"size", Vec(0.8f, 0.8f, 0.8f)},
                       {"radius", 0.1}},
                      {{"type", "MeshRenderer"},
                       {"material",
                        {{"shader", "Lit"},
                         {"color", colour},
                         {"floats", {{"_OutlineWidth", 0.0}}},
                         {"colors", {{"_OutlineColor", "#FF1E1E"}}}}}},
                      {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(0.72f, 0.72f, 0.72f)}}})},
        {"children", json::array({Trail("TrailToTarget", "#FFE066E6"), Trail("TrailToDefault", "#8FD3FFCC"),
                                  Sparkle()})}};
}

// Builds the assembled copy recursively, with each piece nested under the one it mounts on. It has
// no collider or renderer, which keeps it out of taps and out of sight, as the level check
// demands.
json ReferencePiece(int i, const std::vector<Piece>& pieces, const std::vector<std::vector<int>>& mounted) {
    const Piece& p = pieces[static_cast<size_t>(i)];
    const Piece* t = p.target < 0 ? nullptr : &pieces[static_cast<size_t>(p.target)];
    // Positions are relative to the parent, so the target's own position is subtracted; the root
    // piece keeps its grid position.
    json node = {{"name", Name(i)},
                 {"position", t ? Vec(p.x - t->x, p.y - t->y, p.z - t->z) : Vec(p.x, p.y, p.z)},
                 {"components", json::array({{{"type", "PuzzlePiece"},
                                              {"pieceID", i + 1},
                                              {"targetPuzzlePieceID", p.target < 0 ? -1 : p.target + 1},
                                              {"isStable", p.target < 0}}})}};
    json children = json::array();
    for (int c : mounted[static_cast<size_t>(i)]) children.push_back(ReferencePiece(c, pieces, mounted));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// Makes either the real camera with its brain or a virtual one. The priority is written for
// virtual cameras alone, so the value passed with a brain has no effect.
json Camera(const char* name, bool brain, int priority) {
    json comps = json::array();
    if (brain) {
        comps.push_back(
            {{"type", "Camera"}, {"fieldOfView", 50}, {"farClipPlane", 400}, {"clearFlags", "Skybox"}});
        comps.push_back({{"type", "CameraBrain"}});
    } else {
        comps.push_back({{"type", "VirtualCamera"}, {"priority", priority}, {"fieldOfView", 50}});
    }
    return {{"name", name}, {"position", Vec(0, 2, -30)}, {"components", comps}};
}

}  // namespace

json Template(int count) {
    // Zero or negative counts become 1, since the reference tree is built from piece 0.
    count = std::max(1, count);
    // Edge of the smallest cube that holds the pieces: 10 pieces need 3, as 2 cubed is only 8.
    // Half is then 1, so coordinates run from -1 to 1 around the centre.
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    const float half = (static_cast<float>(side) - 1) * 0.5f;
    std::vector<Piece> pieces(static_cast<size_t>(count));
    std::vector<std::vector<int>> mounted(static_cast<size_t>(count));
    int deepest = 0;
    for (int i = 0; i < count; ++i) {
        Piece& p = pieces[static_cast<size_t>(i)];
        // The index is read as a number in base side: column, row, layer. With side 3, piece 5 has
        // column 2, row 1 and layer 0, which gives (1, 0, -1).
        p.x = (static_cast<float>(i % side) - half) * kSpacing;
        p.y = (static_cast<float>(i / side % side) - half) * kSpacing;
        p.z = (static_cast<float>(i / (side * side)) - half) * kSpacing;
        if (i > 0) {
            // Pieces 1 to 4 mount on 0, pieces 5 to 8 on 1. The target's index is below i, so its
            // depth is already known when it is read on the next line.
            p.target = (i - 1) / 4;
            p.depth = pieces[static_cast<size_t>(p.target)].depth + 1;
            mounted[static_cast<size_t>(p.target)].push_back(i);
            deepest = std::max(deepest, p.depth);
        }
    }
    // Group g explodes the pieces of depth deepest - g: the outermost first, as in shipped levels.
    json keys = json::array(), groups = json::array();
    // With 6 pieces the deepest level is 2, so group 0 holds piece 5 and group 1 holds pieces 1 to
    // 4. A single piece gives no groups at all.
    for (int g = 0; g < deepest; ++g) {
        json list = json::array();
        for (int i = 1; i < count; ++i)
            if (pieces[static_cast<size_t>(i)].depth == deepest - g) list.push_back("Puzzle/" + Name(i));
        // Keys run from 0 without gaps, as CheckOrder in the level check requires.
        keys.push_back(g);
        groups.push_back({{"puzzlePiecesFromList", std::move(list)}});
    }
    json play = json::array(), orderedPieces = json::array();
    for (int i = 0; i < count; ++i) {
        play.push_back(PlayPiece(i, pieces[static_cast<size_t>(i)]));
        orderedPieces.push_back("Puzzle/" + Name(i));
    }
    // The strings are paths to the children built below; renaming a child there without changing
    // them would break the reference.
    json game = {{"type", "MiniGame.TestMiniGame.ExplodedPuzzleMiniGame"},
                 {"miniGameType", "Regular"},
                 {"miniGameCamera", "Camera"},
                 {"referencePuzzle", "ReferencePuzzle"},
                 {"actualPuzzle", "Puzzle"},
                 {"levelendVCam", "LevelEndVCam"},
                 {"gameplayVCam", "GameplayVCam"},
                 {"puzzlePieceLayer", 1 << kPieceLayer},
                 {"levelEndParticleSystem", "LevelEndFx"},
                 {"orderedPuzzlePieces", std::move(orderedPieces)}};
    return {
        {"name", "Generated" + std::to_string(count)},
        {"components", json::array({game})},
        {"children",
         json::array(
             {Camera("Camera", true, 0),
              Camera("GameplayVCam", false, 1),
              Camera("LevelEndVCam", false, 0),
              {{"name", "Sun"},
               {"rotation", Vec(50, -35, 0)},
               {"components", json::array({{{"type", "Light"}, {"intensity", 1.0}, {"shadows", "Soft"}}})}},
              {{"name", "Puzzle"},
               {"components",
                json::array({{{"type", "Puzzle"},
                              {"order", {{"keyData", std::move(keys)}, {"valueData", std::move(groups)}}}}})},
               {"children", std::move(play)}},
              {{"name", "ReferencePuzzle"},
               {"components", json::array({{{"type", "Puzzle"}}})},
               {"children", json::array({ReferencePiece(0, pieces, mounted)})}},
              {{"name", "LevelEndFx"},
               {"components",
                json::array({{{"type", "ParticleSystem"},
                              {"playOnAwake", false},
                              {"looping", false},
                              {"emissionRate", 0},
                              {"material", {{"shader", "Particles"}, {"blend", "additive"}}}}})}}})}};
}

}  // namespace GeneratedLevel
