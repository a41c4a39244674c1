#include "app/web/PageApi.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Vector2.h"
#include "engine/platform/web/Browser.h"
#include "engine/ui/UISystem.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzlePiece.h"
#include "puzzle/PuzzleSolver.h"

namespace pw::app::page {

using engine::math::Vector2;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

const engine::platform::Browser* g_browser = nullptr;
std::string g_answer;  // the text the last pw_* call returned (valid until the next call)

EM_JS(int, JsWantsTrace, (), { return Module.piecewiseTrace ? 1 : 0; });
EM_JS(void, JsTraceLine, (const char* line), { Module.piecewiseTraceLine(UTF8ToString(line)); });
EM_JS(void, JsFrameDrawn, (), { Module.piecewiseFrameDrawn(); });
EM_JS(void, JsStopped, (int code), { Module.piecewiseStopped(code); });
EM_JS(void, JsFailed, (const char* why), { Module.piecewiseFailed(UTF8ToString(why)); });

// Frame pixels (origin bottom left) to CSS pixels inside the canvas (origin top left), as JSON.
std::string CssPoint(Vector2 p) {
    if (!g_browser || g_browser->framebufferWidth() <= 0) return "null";
    double kx = g_browser->cssWidth() / g_browser->framebufferWidth();
    double ky = g_browser->cssHeight() / g_browser->framebufferHeight();
    engine::core::TraceFields j{{"x", p.x * kx}, {"y", (g_browser->framebufferHeight() - p.y) * ky}};
    return j.dump();
}

struct NextTap {
    std::string name;
    Vector2 at;
};

// The first tap of a solving order from where the pieces stand now; none while a piece flies.
std::optional<NextTap> NextPieceTap() {
    Game* game = Game::instance.get();
    if (!game || game->IsPuzzleSolved()) return std::nullopt;
    Puzzle* puzzle = game->actualPuzzle.get();
    if (!puzzle) return std::nullopt;
    std::vector<SolverPiece> pieces;
    std::vector<bool> mounted;
    std::vector<PuzzlePiece*> live;
    for (auto& p : puzzle->puzzlePieces) {
        if (!p) continue;
        if (p->pieceState == PieceState::Moving) return std::nullopt;
        pieces.push_back({p->gameObject().Name(), p->pieceID, p->targetPuzzlePieceID, p->isStable,
                          p->canSnapEvenTargetIsSnapped});
        mounted.push_back(p->pieceState == PieceState::Mounted);
        live.push_back(p.get());
    }
    // The same position gives the same plan: solve once per position.
    static std::vector<std::string> lastNames;
    static std::vector<bool> lastMounted;
    static std::optional<size_t> lastPiece;
    std::vector<std::string> names;
    for (auto& p : pieces) names.push_back(p.name);
    if (names != lastNames || mounted != lastMounted) {
        SolverResult plan = PuzzleSolver::Solve(pieces, mounted);
        lastNames = names;
        lastMounted = mounted;
        lastPiece = plan.solvable && !plan.moves.empty() ? std::optional<size_t>(plan.moves[0].piece)
                                                         : std::nullopt;
    }
    if (!lastPiece || *lastPiece >= live.size()) return std::nullopt;
    std::optional<Vector2> at = PuzzleAutoplayer::TapPoint(*live[*lastPiece]);
    if (!at) return std::nullopt;
    return NextTap{pieces[*lastPiece].name, *at};
}

}  // namespace

bool WantsTrace() {
    return JsWantsTrace() != 0;
}

void ForwardTrace() {
    engine::core::Trace::AddListener([](const engine::core::TraceFields& r) {
        std::string line = r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        JsTraceLine(line.c_str());
    });
}

void FrameDrawn(const engine::platform::Browser& browser) {
    g_browser = &browser;
    JsFrameDrawn();
}

void Stopped(int exitCode) {
    JsStopped(exitCode);
}

void Failed(const std::string& why) {
    JsFailed(why.c_str());
}

}  // namespace pw::app::page

using namespace pw::app::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE double pw_frame() {
    return static_cast<double>(pw::engine::core::Time::frameCount());
}

EMSCRIPTEN_KEEPALIVE const char* pw_state() {
    GameManager* gm = GameManager::Instance();
    g_answer = gm ? GameStateName(gm->CurrentGameState()) : "None";
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pw_ui_point(const char* name) {
    std::optional<Vector2> p = pw::engine::ui::UISystem::FindClickTarget(name ? name : "");
    g_answer = p ? CssPoint(*p) : "null";
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pw_next_piece() {
    std::optional<NextTap> tap = NextPieceTap();
    if (!tap) {
        g_answer = "null";
    } else {
        pw::engine::core::TraceFields j = pw::engine::core::TraceFields::parse(CssPoint(tap->at));
        if (j.is_object()) j["name"] = tap->name;
        g_answer = j.is_object() ? j.dump() : "null";
    }
    return g_answer.c_str();
}

}  // extern "C"
