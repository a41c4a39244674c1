/*
 * Links the running game and the web page. Calls to the page go through small JavaScript
 * functions, and the page asks back through the exported pw_* functions, which answer with text
 * held in one shared string. FrameDrawn has to run once before points can be given, since it
 * stores the browser whose sizes convert frame pixels to CSS pixels. For the next piece,
 * NextPieceTap follows a solver plan kept between calls, and SteadyTapPoint then looks for a spot
 * where a finger surely meets that piece.
 */
#include "app/web/PageApi.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/web/Browser.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameManager.h"
#include "game/GeneralSaveData.h"
#include "game/GameState.h"
#include "puzzle/ExplodedPuzzleMiniGame.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleAutoplayer.h"
#include "puzzle/PuzzlePiece.h"
#include "puzzle/PuzzleSolver.h"
#include "utility/InputHandler.h"

namespace pw::app::page {

using engine::math::Vector2;
using Game = MiniGame::TestMiniGame::ExplodedPuzzleMiniGame;

namespace {

// Borrowed from the caller of FrameDrawn and null until the first frame, so the browser must
// outlive later pw_* calls.
const engine::platform::Browser* g_browser = nullptr;
std::string g_answer;  // the text the last pw_* call returned (valid until the next call)

// The bodies are JavaScript. UTF8ToString copies the text during the call, so the C++ string need
// not live longer. A missing piecewiseTrace counts as 0, but the page must define the functions
// called below.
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
    // Scales and flips y. With a frame of 800 x 600 on a canvas of 400 x 300 CSS pixels, (200,
    // 450) becomes x = 200 * 0.5 = 100 and y = (600 - 450) * 0.5 = 75.
    engine::core::TraceFields j{{"x", p.x * kx}, {"y", (g_browser->framebufferHeight() - p.y) * ky}};
    return j.dump();
}

constexpr float kTapDistance = 30.0f;  // the mini-game's ray length

// Whether a tap at `screen` (frame pixels) lands on `piece` first, as the mini-game's ray finds it,
// and no UI element (a wandering balloon) catches it before.
bool TapHits(const PuzzlePiece& piece, Vector2 screen) {
    if (engine::ui::EventSystem::current() && engine::ui::EventSystem::IsPointOverGameObject(screen)) return false;
    Game* game = Game::instance.get();
    // The input handler's camera comes first, and the mini-game's own camera stands in when there
    // is none.
    engine::core::Camera* cam = Tandrel::Utility::GenericUtilities::InputHandler::GameCamera.get();
    if (!cam && game) cam = game->miniGameCamera.get();
    engine::physics::PhysicsWorld* world = engine::physics::Physics::world();
    if (!cam || !world || !game) return false;
    engine::physics::RaycastHit hit;
    if (!world->Raycast(cam->ScreenPointToRay(screen), hit, kTapDistance,
                        static_cast<uint32_t>(game->puzzlePieceLayer)))
        return false;
    // The collider must sit on the piece's own game object. A nearer piece in front takes the hit
    // and makes this false.
    return hit.collider && &hit.collider->gameObject() == &piece.gameObject();
}

// A whole CSS pixel near `around` where a finger lands on the piece, and so does one a pixel to any
// side (touch input comes in whole CSS pixels); the nearest such point within 24 CSS pixels.
std::optional<Vector2> SteadyTapPoint(const PuzzlePiece& piece, Vector2 around) {
    // With no browser to convert with, the point goes back unchecked.
    if (!g_browser || g_browser->cssWidth() <= 0) return around;
    double kx = g_browser->framebufferWidth() / g_browser->cssWidth();
    double ky = g_browser->framebufferHeight() / g_browser->cssHeight();
    // Rounded to a whole CSS pixel, with y now counted from the top. The lambda below turns such a
    // pixel back into frame pixels for the ray.
    double cx = std::round(around.x / kx), cy = std::round((g_browser->framebufferHeight() - around.y) / ky);
    auto frame = [&](double x, double y) {
        return Vector2(static_cast<float>(x * kx), static_cast<float>(g_browser->framebufferHeight() - y * ky));
    };
    for (int r = 0; r <= 24; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps only the border of the square of radius r, so the search grows outwards
                // ring by ring: 1 point for r = 0, 8 for r = 1, 192 for r = 24. Nearest thus means
                // the smallest larger offset of the two axes.
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                double x = cx + dx, y = cy + dy;
                bool steady = true;
                // The point and its four neighbours must all hit. After the first miss the &&
                // skips the remaining ray casts.
                for (auto [ox, oy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    steady = steady && TapHits(piece, frame(x + ox, y + oy));
                if (steady) return frame(x, y);
            }
    return std::nullopt;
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
    // Both lists skip null pieces and share one index, which is also how a plan's move names its
    // piece.
    std::vector<bool> mounted;
    std::vector<PuzzlePiece*> live;
    for (auto& p : puzzle->puzzlePieces) {
        if (!p) continue;
        if (p->pieceState == PieceState::Moving || p->_pieceMovementSequence.IsActive()) return std::nullopt;
        mounted.push_back(p->pieceState == PieceState::Mounted);
        live.push_back(p.get());
    }
    std::vector<SolverPiece> pieces = PuzzleSolver::PiecesOf(*puzzle);
    // The solver's list is matched to `live` by index, so differing lengths would make a move
    // point at the wrong piece.
    if (pieces.size() != live.size()) return std::nullopt;
    // A plan is kept while the pieces follow it (planning again from every position can undo the
    // last move forever), as the autoplayer does.
    static std::vector<std::string> planPieces;
    static std::vector<SolverMove> plan;
    static size_t planStep = 0;
    static std::vector<bool> planState;
    std::vector<std::string> names;
    for (auto& p : pieces) names.push_back(p.name);
    // Equal names also mean equal counts, which keeps the indexing of planState below in range.
    bool kept = names == planPieces && planStep < plan.size();
    if (kept && mounted != planState) {
        // A changed position is accepted only if it is what the planned move gives. With three
        // loose pieces and a plan to mount piece 1, {no, yes, no} moves on to the next step, while
        // {no, no, yes} causes a new plan. With no change, the same step is offered again.
        std::vector<bool> after = planState;
        after[static_cast<size_t>(plan[planStep].piece)] = plan[planStep].mount;
        kept = mounted == after && ++planStep < plan.size();
        if (kept) planState = after;
    }
    if (!kept) {
        SolverResult fresh = PuzzleSolver::Solve(pieces, mounted);
        planPieces = names;
        // An unsolvable position leaves an empty plan, so this call gives no tap and the next one
        // solves again.
        plan = fresh.solvable ? fresh.moves : std::vector<SolverMove>{};
        planStep = 0;
        planState = mounted;
    }
    if (planStep >= plan.size()) return std::nullopt;
    size_t next = static_cast<size_t>(plan[planStep].piece);
    if (next >= live.size()) return std::nullopt;
    std::optional<Vector2> at = PuzzleAutoplayer::TapPoint(*live[next]);
    // When no steady point is found the plan stays as it is, and a later call tries the same step
    // again.
    if (at) at = SteadyTapPoint(*live[next], *at);
    if (!at) return std::nullopt;
    return NextTap{pieces[next].name, *at};
}

}  // namespace

bool WantsTrace() {
    return JsWantsTrace() != 0;
}

void ForwardTrace() {
    engine::core::Trace::AddListener([](const engine::core::TraceFields& r) {
        // Compact output keeps a record on one line. The replace handler swaps invalid UTF-8 for a
        // substitute character, where the default would throw.
        std::string line = r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        JsTraceLine(line.c_str());
    });
}

void FrameDrawn(const engine::platform::Browser& browser) {
    // Stored before the page is told, so its frame handler can already ask for points.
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

// extern "C" gives the page a plain name to call, and EMSCRIPTEN_KEEPALIVE stops the linker from
// dropping a function that C++ does not call. A double arrives as an ordinary JavaScript number.
EMSCRIPTEN_KEEPALIVE double pw_frame() {
    return static_cast<double>(pw::engine::core::Time::frameCount());
}

EMSCRIPTEN_KEEPALIVE const char* pw_state() {
    GameManager* gm = GameManager::Instance();
    g_answer = gm ? GameStateName(gm->CurrentGameState()) : "None";
    return g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pw_progress() {
    g_answer = pw::engine::core::TraceFields{{"level", GeneralSaveData::PlayerLinearLevelIndex},
                                             {"currency", GeneralSaveData::Currency}}
                   .dump();
    return g_answer.c_str();
}

// The answer is "null" both when no target is found and when there is no browser yet to convert
// the point.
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
        // CssPoint gives text, so it is parsed again to add the name: {"x":100.0,"y":75.0} gains a
        // "name" field. A "null" answer is not an object and stays "null".
        pw::engine::core::TraceFields j = pw::engine::core::TraceFields::parse(CssPoint(tap->at));
        if (j.is_object()) j["name"] = tap->name;
        g_answer = j.is_object() ? j.dump() : "null";
    }
    return g_answer.c_str();
}

}  // extern "C"
