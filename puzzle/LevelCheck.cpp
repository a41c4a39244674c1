/*
 * Checks level templates for authoring mistakes and reports one result per template. CheckAll
 * walks the catalogue, then the template files the catalogue does not name, and passes each to
 * CheckTemplate. That builds the level in a LevelSandbox while an ErrorCapture collects logged
 * errors, and sends puzzle levels through CheckPuzzleLevel. Static checks come first, then
 * preparation, the endings, random orders, framing and the solver; an optional play-through runs
 * last and only on a level with no faults so far. Problems gather as texts in faults, and an empty
 * list means the level passes.
 */
#include "puzzle/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SplineFollower.h"
#include "game/MiniGamesInfo.h"
#include "game/TestMiniGame.h"
#include "puzzle/AnimatedLevelEndPuzzle.h"
#include "puzzle/CarLevelEnd.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/LevelEndEnvironment.h"
#include "puzzle/LevelFraming.h"
#include "puzzle/LevelSandbox.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzleSolver.h"

using namespace pw::engine;
using core::GameObject;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

// Bounds the play-through, so a level that gets stuck becomes a fault.
constexpr float kPlayLimit = 180.0f;  // seconds of game time for a play-through
constexpr int kRandomOrders = 200;    // random tap orders tried on each level
// A fixed seed gives the same tap orders on each run, so results can be compared between runs.
constexpr uint32_t kRandomSeed = 21;
constexpr int kMaxStates = 20000;  // positions the solver may look at per level

// Collects the error lines written while it lives (and keeps them off the console).
class ErrorCapture {
public:
    // The previous console level is saved before logging is silenced, so the destructor can put it
    // back.
    ErrorCapture() : level_(core::Log::ConsoleLevel()) {
        core::Log::SetConsoleLevel(core::LogLevel::None);
        id_ = core::Trace::AddListener([this](const core::TraceFields& r) {
            // The trace carries other kinds of records too; only log records are looked at.
            if (r.value("kind", "") != "log") return;
            std::string text = r.value("text", "");
            if (r.value("level", "") == "error") lines.push_back(text);
            // Send-backs are recognised by the wording of their log message. Changing that wording
            // where it is written would make this check miss them silently.
            if (text.find("' and goes back.") != std::string::npos) sendBacks.push_back(text);
        });
    }
    ~ErrorCapture() {
        // The listener holds a pointer to this object, so it has to go before the vectors it
        // writes to are destroyed.
        core::Trace::RemoveListener(id_);
        core::Log::SetConsoleLevel(level_);
    }
    std::vector<std::string> lines;
    std::vector<std::string> sendBacks;  // pieces sent back on contact in play

private:
    core::LogLevel level_;
    int id_ = 0;
};

// Walks up the parent chain. A transform counts as inside itself, so the puzzle's own transform
// passes as well as its descendants.
bool Inside(const core::Transform& t, const core::Transform& ancestor) {
    for (const core::Transform* p = &t; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

std::string NameOf(const core::Component& c) {
    return c.gameObject().Name();
}

// Compares the hidden reference copy with the playable copy as authored, and adds a fault for each
// mismatch found.
void CheckPieces(Game& game, Puzzle& actual, Puzzle& reference, std::vector<std::string>& faults) {
    std::set<std::string> names;
    // Collected up front, so each playable piece can be looked up by ID below.
    std::set<int> referenceIds;
    for (auto& r : reference.puzzlePieces)
        if (r) referenceIds.insert(r->pieceID);
    for (auto& ref : reference.puzzlePieces) {
        if (!ref) continue;
        if (!ref->gameObject().GetComponents<physics::Collider>().empty())
            faults.push_back("reference piece '" + NameOf(*ref) +
                             "' has a collider; the reference copy must have none");
        // The search includes child objects, and stops at the first enabled renderer so a piece is
        // reported once.
        for (auto* mr : ref->gameObject().GetComponentsInChildren<render::MeshRenderer>())
            if (mr->enabled()) {
                faults.push_back("reference piece '" + NameOf(*ref) +
                                 "' is drawn; the reference copy must stay hidden");
                break;
            }
    }
    uint32_t mask = static_cast<uint32_t>(game.puzzlePieceLayer);
    for (auto& p : actual.puzzlePieces) {
        if (!p) continue;
        std::string name = NameOf(*p);
        // The insert fails on a name seen before, so the second and later holders of a name are
        // reported.
        if (!names.insert(name).second) faults.push_back("two pieces are named '" + name + "'");
        // Stable pieces are exempt, because they stay in place and need no target pose.
        if (!p->isStable && !referenceIds.count(p->pieceID))
            faults.push_back("piece '" + name + "' (id " + std::to_string(p->pieceID) +
                             ") has no reference piece to take its target pose from");
        bool trigger = false;
        // One trigger among the piece's own colliders is enough; colliders on children are not
        // counted.
        for (auto* c : p->gameObject().GetComponents<physics::Collider>()) trigger = trigger || c->isTrigger;
        if (!trigger) faults.push_back("piece '" + name + "' has no trigger collider on its own object");
        int layer = p->gameObject().layer();
        // The range is tested first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined. Layer 8 passes with a mask of 256, since bit 8 is set.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer)))
            faults.push_back("piece '" + name + "' is on layer " + std::to_string(layer) +
                             ", outside the tap layer mask " + std::to_string(mask));
        auto* mr = p->gameObject().GetComponent<render::MeshRenderer>();
        render::Material* m = mr ? mr->sharedMaterial() : nullptr;
        if (!m) {
            faults.push_back("piece '" + name + "' has no material of its own to flash");
        } else {
            // The fallback of -1 makes a material without this property fail too, not just one
            // with a visible outline.
            if (m->GetFloat("_OutlineWidth", -1) != 0.0f)
                faults.push_back("piece '" + name + "' does not start with _OutlineWidth 0");
            // Transparent black as the fallback fails the red test below, so a missing colour is
            // reported like a wrong one.
            math::Color oc = m->GetColor("_OutlineColor", math::Color(0, 0, 0, 0));
            if (!(oc.r > 0.7f && oc.g < 0.4f && oc.b < 0.4f))
                faults.push_back("piece '" + name + "' has no red _OutlineColor");
        }
    }
}

void CheckOrder(Puzzle& actual, std::vector<std::string>& faults) {
    const auto& keys = actual.order.keyData;
    const auto& values = actual.order.valueData;
    if (keys.size() != values.size())
        faults.push_back("the piece order has " + std::to_string(keys.size()) + " keys but " +
                         std::to_string(values.size()) + " groups");
    // A sorted copy lets the keys be listed in whatever order. Gaps and duplicates both show up as
    // a mismatch with the index: 0, 2, 2 fails at index 1.
    std::vector<int> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) {
            faults.push_back("the piece order's keys are not 0.." + std::to_string(sorted.size() - 1));
            // One message covers the whole list. The loop body needs at least one key, so size
            // minus 1 cannot wrap around here.
            break;
        }
    // Catches empty references as well as pieces from elsewhere, such as the reference copy.
    for (size_t g = 0; g < values.size(); ++g)
        for (auto& p : values[g].puzzlePiecesFromList)
            if (!p || !Inside(p->transform(), actual.transform()))
                faults.push_back("order group " + std::to_string(g) +
                                 " lists something that is not a piece of the puzzle");
}

// Checks the data of the ending the level is set up for. The dance comes before the vertical
// ending and that before the car, so with several flags set only the first match is checked. It
// has to run after preparation, because the vertical ending reads target rotations set there.
void CheckEndings(Game& game, Puzzle& actual, Puzzle& reference, LevelCheckResult& out) {
    auto& faults = out.faults;
    // Stays when none of the special endings is flagged.
    out.ending = "replay";
    if (game.hasLevelEndEnvironment && !game.levelEndEnvironment)
        faults.push_back("hasLevelEndEnvironment is set but levelEndEnvironment is missing");
    // Tested whenever an environment is assigned, even with its flag off.
    if (game.levelEndEnvironment && !game.levelEndEnvironment->finalTransform)
        faults.push_back("the level-end environment has no finalTransform");
    if (game.hasAnimatedLevelEndModel) {
        out.ending = "dance";
        AnimatedLevelEndPuzzle* model = game.animatedModel.get();
        if (!model) {
            faults.push_back("hasAnimatedLevelEndModel is set but animatedModel is missing");
        } else {
            // The model is switched on by the ending, so one that starts active would be seen
            // beside the puzzle during play.
            if (model->gameObject().activeSelf()) faults.push_back("the dancing model is not hidden");
            render::Animator* a = model->animatorController.get();
            bool dance = false;
            if (a)
                for (auto& c : a->clips) dance = dance || c.trigger == "Dance";
            if (!dance) faults.push_back("the dancing model has no animator with a \"Dance\" trigger");
        }
    } else if (game.isCodedVerticalLevelEnd) {
        out.ending = "burger";
        if (game.orderedPuzzlePieces.empty()) faults.push_back("the vertical ending lists no pieces");
        // Lower than a real height, so the first piece passes the comparison.
        float lastY = -1e30f;
        for (auto& p : game.orderedPuzzlePieces) {
            if (!p || !Inside(p->transform(), actual.transform())) {
                faults.push_back("the vertical ending lists something that is not a piece of the puzzle");
                continue;
            }
            math::Vector3 rot = p->_targetLocalRotation;
            if (math::Vector3::Distance(rot, math::Vector3::zero()) > 1e-3f)
                faults.push_back("burger piece '" + NameOf(*p) + "' is not at zero local rotation");
            // The assembled height, as the reference copy shows it.
            float y = p->transform().position().y;
            for (auto& r : reference.puzzlePieces)
                if (r && r->pieceID == p->pieceID) y = r->transform().position().y;
            // Equal heights are accepted.
            if (y < lastY)
                faults.push_back("the vertical ending's pieces are not listed bottom first ('" + NameOf(*p) +
                                 "')");
            // Updated after a fault too, so each piece is compared with its neighbour in the list.
            // Heights 0, 2, 1, 1.5 give one fault, for the third piece.
            lastY = y;
        }
    } else if (game.isCarLevel) {
        out.ending = "car";
        CarLevelEnd* car = game.carLevelEnd.get();
        // The tests form a chain because each one dereferences what the one before found present;
        // at most one of them is reported.
        if (!car || !car->referenceCar)
            faults.push_back("isCarLevel is set but the drivable car is missing");
        else if (car->referenceCar->gameObject().activeSelf())
            faults.push_back("the drivable car is not hidden");
        else if (car->referenceCar->points.size() < 2)
            faults.push_back("the drivable car has no path");
        // Needed apart from the environment flag, because the car sequence parents the puzzle
        // under this object.
        if (!game.levelEndEnvironment)
            faults.push_back("a car level needs a levelEndEnvironment to drive in");
    }
}

// Runs the checks for one puzzle level in dependency order and fills in the figures for the
// report. Simple missing references are gathered together, so an author sees more than the first.
void CheckPuzzleLevel(LevelSandbox& box, Game& game, LevelCheckResult& out, bool playThrough,
                      const std::vector<std::string>& errors) {
    auto& faults = out.faults;
    if (!game.miniGameCamera) faults.push_back("miniGameCamera is missing");
    if (!game.gameplayVCam) faults.push_back("gameplayVCam is missing");
    if (!game.levelendVCam) faults.push_back("levelendVCam is missing");
    if (!game.levelEndParticleSystem) faults.push_back("levelEndParticleSystem is missing");
    if (game.puzzlePieceLayer == 0) faults.push_back("puzzlePieceLayer is empty");
    Puzzle* actual = game.actualPuzzle.get();
    Puzzle* reference = game.referencePuzzle.get();
    if (!actual) faults.push_back("actualPuzzle is missing");
    if (!reference) faults.push_back("referencePuzzle is missing");
    // Both puzzles are dereferenced from here on, so the remaining checks cannot run without them.
    if (!actual || !reference) return;
    if (Inside(reference->transform(), actual->transform()))
        faults.push_back("the reference puzzle sits inside the actual puzzle");
    // Both piece lists have to be filled before CheckPieces and the piece count read them.
    actual->GetPuzzlePieces();
    reference->GetPuzzlePieces();
    out.pieces = static_cast<int>(actual->puzzlePieces.size());
    CheckPieces(game, *actual, *reference, faults);
    CheckOrder(*actual, faults);

    box.Prepare();  // target poses come from the reference copy here
    CheckEndings(game, *actual, *reference, out);
    // Taken after preparation, since the solver's pieces are built from a puzzle whose target
    // poses are set.
    std::vector<SolverPiece> pieces = PuzzleSolver::PiecesOf(*actual);
    // The share of successful orders and the send-backs are reported as figures and never make a
    // level fail.
    RandomOrders orders = PuzzleSolver::TryRandomOrders(pieces, kRandomOrders, kRandomSeed);
    out.randomSuccess = static_cast<float>(orders.share());
    out.sendBacks = orders.sendBacks;
    LevelFramingResult framing = LevelFraming::Measure(game, pieces);
    out.framing = framing.margin;
    // A negative margin is the distance by which a piece sticks out. It is rounded up, so -3.2
    // reads as 4 px and a small overshoot of -0.4 as 1 px, not 0.
    if (framing.margin < 0)
        faults.push_back("piece '" + framing.piece + "' leaves the HUD-safe area by " +
                         std::to_string(static_cast<int>(std::ceil(-framing.margin))) + " px (" +
                         framing.where + ")");
    // The plan's faults join the list before the test below, so a level the solver objects to is
    // not played.
    SolverResult plan = PuzzleSolver::Solve(pieces, kMaxStates);
    for (auto& f : plan.faults) faults.push_back(f);
    out.solutionLength = static_cast<int>(plan.moves.size());
    if (!faults.empty() || !playThrough) return;
    box.Start();
    // Subtracting the start time leaves the preparation out of the reported play time.
    double start = box.seconds();
    if (!box.PlayToFinish(kPlayLimit)) {
        // Tells the reader how far the play-through got, together with the tap count and the first
        // logged error, if there is one.
        int mounted = 0;
        for (auto& p : actual->puzzlePieces) mounted += p && p->pieceState == PieceState::Mounted ? 1 : 0;
        faults.push_back("the autoplayer did not finish it in " +
                         std::to_string(static_cast<int>(kPlayLimit)) + " s (" + std::to_string(mounted) +
                         " pieces mounted, " +
                         std::to_string(box.autoplayer() ? box.autoplayer()->tapsMade() : 0) + " taps" +
                         (errors.empty() ? std::string() : "; " + errors.front()) + ")");
        return;
    }
    out.secondsToFinish = static_cast<float>(box.seconds() - start);
}

}  // namespace

// Formats one report line. A failed level shows its reason instead of figures, and a test level
// has no puzzle figures to show.
std::string LevelCheckResult::Line() const {
    char head[96];
    // snprintf cuts an overlong template name at the buffer's end; shorter names are padded so the
    // columns line up.
    std::snprintf(head, sizeof head, "%-4s  %3d  %-16s", ok ? "ok" : "FAIL", levelId, templateName.c_str());
    std::string line = head;
    if (!ok) return line + "  " + reason;
    if (testLevel) return line + "  test level: box and cube layer set";
    char tail[160];
    std::snprintf(tail, sizeof tail,
                  "  %2d pieces, solved in %d taps, %s ending, random orders %.2f, framing %.0f px", pieces,
                  solutionLength, ending.c_str(), randomSuccess, framing);
    line += tail;
    // Without a finished play-through the time is not filled in, and the phrase is left out.
    if (secondsToFinish > 0) {
        std::snprintf(tail, sizeof tail, ", played through in %.1f s", secondsToFinish);
        line += tail;
    }
    return line;
}

// Checks one template from file text to verdict. A level that cannot be read or built returns
// early with just a reason, and ok is set only at the end.
LevelCheckResult LevelCheck::CheckTemplate(int levelId, const std::string& templateName, bool playThrough) {
    LevelCheckResult out;
    out.levelId = levelId;
    out.templateName = templateName;
    // Declared before the sandbox, so it outlives it and also catches errors logged while the
    // level is built or taken down.
    ErrorCapture errors;
    std::string file = "MiniGames/" + templateName + ".json";
    std::optional<std::string> text = core::Assets::LoadText("MiniGames/" + templateName, ".json");
    if (!text) {
        // The first logged error usually names the exact cause, so it is preferred over the
        // general text.
        out.reason = errors.lines.empty() ? file + " cannot be read" : errors.lines.front();
        return out;
    }
    {
        LevelSandbox box;
        BaseMiniGame* level = box.BuildText(*text, file);
        // Tested before the level pointer, so errors in the template are reported ahead of a
        // missing mini-game.
        if (box.buildErrors() > 0) {
            out.reason = errors.lines.empty() ? file + " has errors" : errors.lines.front();
            return out;
        }
        if (!level) {
            out.reason = file + ": no mini-game on the template's root";
            return out;
        }
        // The root's type decides the checks: a test level needs only its box and layer mask, a
        // puzzle level gets the full set.
        if (auto* test = dynamic_cast<MiniGame::TestMiniGame::TestMiniGame*>(level)) {
            out.testLevel = true;
            if (!test->box) out.faults.push_back("the test level has no box");
            if (test->cubeLayer == 0) out.faults.push_back("the test level's cube layer mask is empty");
        } else if (Game* game = dynamic_cast<Game*>(level)) {
            CheckPuzzleLevel(box, *game, out, playThrough, errors.lines);
        } else {
            out.faults.push_back("the root's mini-game is of no kind this game plays");
        }
    }
    // A logged error alone also fails the level, but is added only when no check has already given
    // a more specific fault.
    if (out.faults.empty() && !errors.lines.empty())
        out.faults.push_back("error while playing: " + errors.lines.front());
    // The autoplayer follows the proven plan: a send-back in play means the model missed a contact.
    if (out.faults.empty() && !errors.sendBacks.empty())
        out.faults.push_back("the proven plan was sent back in play: " + errors.sendBacks.front());
    out.ok = out.faults.empty();
    if (!out.ok) {
        // The first fault stands for the rest; with three faults the text ends in "(and 2 more)".
        out.reason = out.faults.front();
        if (out.faults.size() > 1) out.reason += " (and " + std::to_string(out.faults.size() - 1) + " more)";
    }
    return out;
}

// Checks the catalogue's levels in catalogue order, then the unlisted templates by name. If the
// catalogue cannot be loaded, error is set and the returned list is empty.
std::vector<LevelCheckResult> LevelCheck::CheckAll(bool playThrough, std::string& error) {
    std::vector<LevelCheckResult> results;
    std::optional<MiniGamesInfo> info;
    {
        // This capture ends with its block, before CheckTemplate starts a capture of its own for
        // each level.
        ErrorCapture errors;
        info = MiniGamesInfo::Load();
        if (!info) {
            error =
                errors.lines.empty() ? "the catalogue MiniGamesInfo cannot be read" : errors.lines.front();
            return results;
        }
    }
    std::set<std::string> named;
    for (const MiniGameInfo& e : info->miniGameInfos) {
        // Remembered so the folder scan below does not check a catalogue level a second time.
        named.insert(e.templateName);
        results.push_back(CheckTemplate(e.levelId, e.templateName, playThrough));
    }
    // With an error code, a folder that cannot be opened yields no entries here and raises no
    // exception.
    std::error_code ec;
    std::vector<std::string> loose;
    for (auto& f : std::filesystem::directory_iterator(core::Assets::Root() / "MiniGames", ec))
        if (f.path().extension() == ".json" && !named.count(f.path().stem().string()))
            loose.push_back(f.path().stem().string());
    // Directory order is unspecified, so sorting keeps the report in the same order between runs.
    std::sort(loose.begin(), loose.end());
    // The ID -1 marks a template that the catalogue does not list.
    for (const std::string& name : loose) results.push_back(CheckTemplate(-1, name, playThrough));
    return results;
}
