/*
 * Projects the corners of every piece's bounding box onto each test screen and keeps the smallest
 * distance to the safe area's edges. Measure takes the boxes from the live puzzle's meshes and the
 * poses from a PuzzleModel, so no frame is rendered and the level itself is not moved. The
 * exploded pose is tried at each spin angle, the assembled pose once at the root's own rotation.
 * One result is shared by all passes, so it names the worst piece and screen overall.
 */
#include "puzzle/LevelFraming.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/VirtualCamera.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzlePiece.h"

using namespace pw::engine;
using math::Quaternion;
using math::Vector3;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

constexpr float kReferenceWidth = 1080;  // the canvas's reference width
constexpr float kHudRow = 240;           // canvas units from the top: badge, coin pill and gear
constexpr float kInstructionTop = 320;   // canvas units from the bottom: above "Tap to start"
constexpr int kSpinStep = 5;             // degrees between the spin angles looked at

struct Box {
    Vector3 center, extents;
};

}  // namespace

const std::vector<std::pair<int, int>>& LevelFraming::Screens() {
    static const std::vector<std::pair<int, int>> screens = {
        {1080, 1920}, {1080, 2400}, {1080, 2520}, {1536, 2048}};
    return screens;
}

// Canvas units scale with width alone: 240 on a 1080 wide screen, about 341 on a 1536 wide one.
float LevelFraming::HudHeight(int screenWidth) {
    return kHudRow * static_cast<float>(screenWidth) / kReferenceWidth;
}

float LevelFraming::InstructionTop(int screenWidth) {
    return kInstructionTop * static_cast<float>(screenWidth) / kReferenceWidth;
}

// Entries of `pieces` must match the puzzle's own piece list index by index, since boxes come from
// one and poses from the other. The margin stays at 1e9 when there is no camera, no puzzle or no
// mesh to measure.
LevelFramingResult LevelFraming::Measure(const Game& game, const std::vector<SolverPiece>& pieces) {
    LevelFramingResult result;
    result.margin = 1e9f;
    render::VirtualCamera* cam = game.gameplayVCam.get();
    Puzzle* puzzle = game.actualPuzzle.get();
    if (!cam || !puzzle) return result;
    Vector3 eye = cam->position();
    Quaternion look = Quaternion::Inverse(cam->rotation());
    float tanHalf = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const core::Transform& root = puzzle->transform();
    const core::Transform* parent = root.parent();
    Vector3 scale = root.localScale();

    // Each piece's drawn box in its own frame (the mesh's bounds).
    std::vector<Box> boxes(pieces.size());
    // A piece without a mesh keeps a zero box, which the projection loop skips.
    for (size_t i = 0; i < pieces.size() && i < puzzle->puzzlePieces.size(); ++i) {
        const PuzzlePiece* p = puzzle->puzzlePieces[i].get();
        const auto* mf = p ? p->gameObject().GetComponent<render::MeshFilter>() : nullptr;
        if (!mf || !mf->mesh()) continue;
        const math::Bounds& b = mf->mesh()->bounds();
        Vector3 s = p->transform().localScale();
        boxes[i] = {Vector3::Scale(b.center, s), Vector3::Scale(b.extents, s)};
    }
    PuzzleModel model(pieces);
    std::vector<bool> none(pieces.size(), false), all(pieces.size(), true);

    // Screen coordinates run from the bottom left, so the HUD limits the top: on 1080x1920 it is
    // 1920 - 240 = 1680.
    auto look_at = [&](const std::vector<bool>& mounted, Quaternion spin, int w, int h, float bottom,
                       const char* label, int angle) {
        float aspect = static_cast<float>(w) / static_cast<float>(h);
        float top = static_cast<float>(h) - HudHeight(w);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (boxes[i].extents.SqrMagnitude() <= 0) continue;
            SolverPose pose = model.PoseOf(mounted, i);
            for (int c = 0; c < 8; ++c) {
                Vector3 e = boxes[i].extents;
                // The three bits of c pick the signs: c = 5 gives +x, -y, +z.
                Vector3 corner{c & 1 ? e.x : -e.x, c & 2 ? e.y : -e.y, c & 4 ? e.z : -e.z};
                Vector3 local = pose.position + pose.rotation * (boxes[i].center + corner);
                // The given spin takes the place of the root's own rotation; its position and
                // scale still apply.
                Vector3 inRoot = root.localPosition() + spin * Vector3::Scale(local, scale);
                Vector3 world = parent ? parent->TransformPoint(inRoot) : inRoot;
                Vector3 v = look * (world - eye);
                float margin;
                // Close to zero depth the division below would blow up, and behind the camera it
                // would mirror the point back onto the screen.
                bool behind = v.z < 0.05f;
                if (behind) {
                    margin = -static_cast<float>(h);  // behind the camera: out of sight altogether
                } else {
                    // Perspective divide, then -1..1 becomes pixels: v.x = 0 lands on w / 2, so
                    // 540 of 1080.
                    float x = (v.x / (v.z * tanHalf * aspect) * 0.5f + 0.5f) * static_cast<float>(w);
                    float y = (v.y / (v.z * tanHalf) * 0.5f + 0.5f) * static_cast<float>(h);
                    margin = std::min({x, static_cast<float>(w) - x, top - y, y - bottom});
                }
                if (margin < result.margin) {
                    result.margin = margin;
                    result.piece = pieces[i].name;
                    char where[96];
                    std::snprintf(where, sizeof where, "%dx%d, %s%d%s", w, h, label, angle,
                                  behind ? ", behind the camera" : "");
                    result.where = where;
                }
            }
        }
    };
    for (auto [w, h] : Screens()) {
        // The exploded pose is held only to the screen's bottom edge (0), not to the instruction
        // line.
        for (int angle = 0; angle < 360; angle += kSpinStep)
            look_at(none, Quaternion::Euler(0, static_cast<float>(angle), 0), w, h, 0, "exploded, spun ",
                    angle);
        look_at(all, root.localRotation(), w, h, InstructionTop(w), "assembled above \"Tap to start\", spun ",
                0);
    }
    return result;
}
