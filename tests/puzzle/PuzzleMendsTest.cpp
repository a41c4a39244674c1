// The sound behaviours this game keeps where the rules as written would misbehave: input stays off
// after the solve, idle pieces are never sent away, UI presses are the UI's, a screen without a
// density still spins, the level-end effect plays in every level, broken targets are left alone,
// the slider is listened to once and reset quietly, and the circling camera stays a rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "puzzle/CameraController.h"
#include "puzzle/ExplodedPuzzleUI.h"
#include "tests/support/PuzzleFixture.h"
#include "utility/InputHandler.h"

namespace pw::test {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using Tandrel::Utility::GenericUtilities::InputHandler;

class PuzzleMends : public PuzzleLevelTest {
protected:
    void TearDown() override {
        InputHandler::SetPointerOverUIQuery(nullptr);
        engine::core::Screen::Set(1080, 1920, 0);
        PuzzleLevelTest::TearDown();
    }
    // A screen point that hits no piece, low on the screen.
    Vector2 Empty() { return {540, 150}; }
    void Drag(Vector2 from, float dx) {
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Down, from);
        box->Step();
        for (int i = 1; i <= 4; ++i) {
            engine::input::Input::FeedPointer(0, engine::input::PointerAction::Move,
                                              from + Vector2(dx * i / 4, 0));
            box->Step();
        }
        engine::input::Input::FeedPointer(0, engine::input::PointerAction::Up, from + Vector2(dx, 0));
        box->Step();
    }
};

TEST_F(PuzzleMends, ReleasesDuringTheEndingDoNotReArmInput) {
    Game& game = Build();
    box->scene().Find("Mini/Puzzle/Wall")->SetActive(false);
    Play();
    for (const char* name : {"Tip", "Snapper", "Carrier", "Runner"}) {
        ASSERT_TRUE(Tap(Piece(name)));
        Seconds(0.6);
    }
    ASSERT_TRUE(game.actualPuzzle->IsLevelEndStarted());
    float yaw = game.actualPuzzle->transform().localEulerAngles().y;
    Release(Empty());
    EXPECT_FALSE(Game::listenInput);
    Drag(Empty(), 300);
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, yaw, 1e-3f);
}

TEST_F(PuzzleMends, StartingALevelShowsThePointerCursor) {
    Build();
    engine::input::Cursor::SetVisible(false);
    box->Prepare();
    EXPECT_FALSE(engine::input::Cursor::visible());
    box->Start();
    EXPECT_TRUE(engine::input::Cursor::visible());
}

// Every subscription comes off the piece it was made on, also when entries of the piece list are
// missing (a removed or broken reference), so no piece still calls the puzzle after it is solved.
TEST_F(PuzzleMends, UnsubscribingWithMissingPiecesFreesEveryPiece) {
    Game& game = Build();
    box->Prepare();  // the puzzle finds its pieces and subscribes
    Puzzle& puzzle = *game.actualPuzzle;
    std::vector<engine::core::Ref<PuzzlePiece>> pieces = puzzle.puzzlePieces;
    ASSERT_GE(pieces.size(), 3u);
    std::vector<int> before;
    for (auto& p : pieces) before.push_back(p->CheckWholePuzzle.ListenerCount());
    puzzle.UnsubscribeEvents();
    puzzle.puzzlePieces = {nullptr, pieces[0], nullptr};
    puzzle.puzzlePieces.insert(puzzle.puzzlePieces.end(), pieces.begin() + 1, pieces.end());
    puzzle.SubscribeEvents();
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->CheckWholePuzzle.ListenerCount(), before[i]) << i;
    puzzle.UnsubscribeEvents();
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->CheckWholePuzzle.ListenerCount(), before[i] - 1)
            << pieces[i]->gameObject().Name();
}

TEST_F(PuzzleMends, AnIdleMountedPieceIsNotSentAwayByAContact) {
    Build();
    Play();
    PuzzlePiece& carrier = Piece("Carrier");
    ASSERT_TRUE(Tap(carrier));
    Seconds(0.6);
    ASSERT_EQ(carrier.pieceState, PieceState::Mounted);
    ASSERT_EQ(Game::clickedPuzzlePiece.get(), &carrier);
    // Something comes to overlap the idle carrier (the level-end replay does this).
    box->scene().Find("Mini/Puzzle/Wall")->transform().SetPosition(carrier.transform().position());
    Seconds(0.5);
    EXPECT_EQ(carrier.pieceState, PieceState::Mounted);
    EXPECT_LT(Vector3::Distance(carrier.transform().localPosition(), carrier._targetLocalPosition), 1e-4f);
}

TEST_F(PuzzleMends, PressesOverTheUINeitherTapNorSpin) {
    Game& game = Build();
    Play();
    InputHandler::SetPointerOverUIQuery([] { return true; });
    ASSERT_TRUE(Tap(Piece("Tip")));
    Seconds(0.4);
    EXPECT_EQ(Piece("Tip").pieceState, PieceState::DefaultState);
    float yaw = game.actualPuzzle->transform().localEulerAngles().y;
    Drag(Empty(), 300);
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, yaw, 1e-3f);
}

// With no hook the UI event system decides: a button drawn over a piece (a balloon, an ad's claim
// button) takes the press, and the piece under it is not tapped.
TEST_F(PuzzleMends, AButtonOverAPieceTakesThePressThroughTheEventSystem) {
    namespace ui = engine::ui;
    Build();
    Play();
    PuzzlePiece& tip = Piece("Tip");
    std::optional<Vector2> at = PuzzleAutoplayer::TapPoint(tip);
    ASSERT_TRUE(at);
    engine::core::Scene& scene = box->scene();
    ui::EventSystem::Ensure(scene);
    auto* canvasObject = scene.CreateGameObject("Overlay", nullptr, std::make_unique<ui::RectTransform>());
    canvasObject->AddComponent<ui::Canvas>();
    auto* buttonObject =
        scene.CreateGameObject("Claim", &canvasObject->transform(), std::make_unique<ui::RectTransform>());
    auto* rect = static_cast<ui::RectTransform*>(&buttonObject->transform());
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(*at);
    rect->SetSizeDelta({120, 120});
    buttonObject->AddComponent<ui::Image>();
    int clicks = 0;
    buttonObject->AddComponent<ui::Button>()->onClick.Subscribe([&clicks] { ++clicks; });
    box->Step();

    Release(*at);
    Seconds(0.4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tip.pieceState, PieceState::DefaultState);
    EXPECT_NE(Game::clickedPuzzlePiece.get(), &tip);

    buttonObject->SetActive(false);
    Release(*at);
    Seconds(0.4);
    EXPECT_EQ(tip.pieceState, PieceState::Mounted);
}

TEST_F(PuzzleMends, SpinningFallsBackTo326DpiAndKeepsTheObjectUpright) {
    Game& game = Build();
    Play();
    engine::core::Screen::Set(1080, 1920, 0);
    game.actualPuzzle->transform().SetLocalEulerAngles({10, 0, 5});
    Drag(Empty(), 326);  // one inch at the fallback density: 25 degrees the other way
    Vector3 e = game.actualPuzzle->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 335.0f, 0.05f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    engine::core::Screen::Set(1080, 1920, 163);
    Drag(Empty(), 163);
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, 310.0f, 0.05f);
}

TEST_F(PuzzleMends, TheLevelEndEffectFlagIsClearedWhenALevelIsPrepared) {
    Build();
    Game::_isPlayedParticle = true;
    box->Prepare();
    EXPECT_FALSE(Game::_isPlayedParticle);
}

TEST_F(PuzzleMends, BrokenTargetsAreLeftAlone) {
    struct Case {
        const char* what;
        int tipTarget;
        bool errorLine;
    };
    for (Case c :
         {Case{"a target id no piece has", 99, false}, Case{"a piece that targets itself", 3, true}}) {
        SCOPED_TRACE(c.what);
        box.reset();
        box = std::make_unique<LevelSandbox>();
        std::ifstream in(PuzzleFixtures() + "/MiniGames/Mini.json");
        nlohmann::json t = nlohmann::json::parse(in);
        for (auto& node : t["children"])
            if (node["name"] == "Puzzle")
                for (auto& piece : node["children"])
                    if (piece["name"] == "Tip") piece["components"][0]["targetPuzzlePieceID"] = c.tipTarget;
        box->Build(t, "Mini.json");
        int errors = engine::core::Log::ErrorCount();
        box->Prepare();
        EXPECT_EQ(engine::core::Log::ErrorCount() > errors, c.errorLine);
        PuzzlePiece& tip = Piece("Tip");
        EXPECT_FALSE(tip.IsInitialized());
        EXPECT_EQ(tip.transform().parent()->gameObject().Name(), "Puzzle");  // never under itself
        box->Start();
        Seconds(1.2);
        Release(Empty());
        Vector3 at = tip.transform().position();
        ASSERT_TRUE(Tap(tip));
        Seconds(0.5);
        EXPECT_EQ(tip.pieceState, PieceState::DefaultState);
        EXPECT_LT(Vector3::Distance(tip.transform().position(), at), 1e-5f);
        EXPECT_TRUE(Game::CanClick);
    }
}

TEST_F(PuzzleMends, TheAllMountedFlagStartsFromWhatIsMounted) {
    Build();
    box->Prepare();
    EXPECT_FALSE(Piece("Carrier").isAllWantedPiecesMounted);
    EXPECT_FALSE(Piece("Base").isAllWantedPiecesMounted);
    EXPECT_TRUE(Piece("Tip").isAllWantedPiecesMounted);
    EXPECT_TRUE(Piece("Wall").isAllWantedPiecesMounted);
}

TEST_F(PuzzleMends, TheSliderIsListenedToOnceAndResetQuietly) {
    Game& game = Build();
    engine::core::GameObject* uiObject = box->scene().CreateGameObject("PuzzleUI");
    auto* ui = uiObject->AddComponent<ExplodedPuzzleUI>();
    engine::core::GameObject* sliderObject = box->scene().CreateGameObject("Slider", &uiObject->transform());
    auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
    ui->slider = slider;
    ui->isSliderActive = true;
    box->Step();
    ui->PrepareMiniGame(&game, nullptr);
    ui->PrepareMiniGame(&game, nullptr);  // a second level
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 1);
    slider->SetValue(0.25f);
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, 90.0f, 0.01f);
    float before = game.actualPuzzle->transform().localEulerAngles().y;
    ui->PrepareMiniGame(&game, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, before, 1e-4f);
    slider->SetValue(0.5f);  // measured from the reset, a half turn
    EXPECT_NEAR(game.actualPuzzle->transform().localEulerAngles().y, std::fmod(before + 180.0f, 360.0f),
                0.01f);
    game.OnCloseSlider.Raise();
    EXPECT_FALSE(sliderObject->activeSelf());
}

TEST_F(PuzzleMends, TheCirclingCameraStaysAUnitRotation) {
    Build();
    engine::core::GameObject* cam = box->scene().Find("Mini/Camera");
    auto* controller = cam->GetComponent<CameraController>();
    Vector3 before = cam->transform().position();
    box->Step(10);
    EXPECT_LT(Vector3::Distance(cam->transform().position(), before), 1e-6f);  // turn clear: left alone
    cam->transform().SetEulerAngles({20, 0, 0});
    controller->turn = true;
    box->Step(120);
    engine::math::Quaternion q = cam->transform().rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    EXPECT_GT(Vector3::Distance(cam->transform().position(), before), 5.0f);
    // It keeps facing the target along the horizontal while it circles.
    Vector3 to = box->scene().Find("Mini/Puzzle")->transform().position() - cam->transform().position();
    to.y = 0;
    Vector3 fwd = cam->transform().forward();
    fwd.y = 0;
    EXPECT_GT(Vector3::Dot(to.Normalized(), fwd.Normalized()), 0.9f);
}

}  // namespace
}  // namespace pw::test
