/*
 * Runs one exploded-puzzle level from preparation to its ending. Preparation resets the shared
 * input state, subscribes to the solved event and sets up the actual puzzle from the reference
 * one. Update then turns presses into piece clicks or yaw drags once a release has armed
 * listenInput. The solved event leads to OnFinishGameplay, which shuts input off, starts the
 * configured ending effects and drops the subscription. Several of these fields are static, so two
 * levels running side by side would overwrite each other's state.
 */
#include "puzzle/ExplodedPuzzleMiniGame.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Cursor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Transforms.h"
#include "puzzle/AnimatedLevelEndPuzzle.h"
#include "puzzle/CameraController.h"
#include "puzzle/CarLevelEnd.h"
#include "puzzle/LevelEndEnvironment.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzlePiece.h"
#include "utility/InputHandler.h"

using namespace pw::engine;
using core::Log;
using Tandrel::Utility::GenericUtilities::InputHandler;

namespace MiniGame::TestMiniGame {

void ExplodedPuzzleMiniGame::Reflect(core::Fields<ExplodedPuzzleMiniGame>& f) {
    f.Base<BaseMiniGame>()
        .Field("referencePuzzle", &ExplodedPuzzleMiniGame::referencePuzzle)
        .Field("actualPuzzle", &ExplodedPuzzleMiniGame::actualPuzzle)
        .Field("levelendVCam", &ExplodedPuzzleMiniGame::levelendVCam)
        .Field("gameplayVCam", &ExplodedPuzzleMiniGame::gameplayVCam)
        .Field("puzzlePieceLayer", &ExplodedPuzzleMiniGame::puzzlePieceLayer)
        .Field("levelEndVerticalParent", &ExplodedPuzzleMiniGame::levelEndVerticalParent)
        .Field("levelEndParticleSystem", &ExplodedPuzzleMiniGame::levelEndParticleSystem)
        .Field("hasAnimatedLevelEndModel", &ExplodedPuzzleMiniGame::hasAnimatedLevelEndModel)
        .Field("animatedModel", &ExplodedPuzzleMiniGame::animatedModel)
        .Field("hasLevelEndEnvironment", &ExplodedPuzzleMiniGame::hasLevelEndEnvironment)
        .Field("levelEndEnvironment", &ExplodedPuzzleMiniGame::levelEndEnvironment)
        .Field("actualPuzzleMoveDownOnLevelEnd", &ExplodedPuzzleMiniGame::actualPuzzleMoveDownOnLevelEnd)
        .Field("actualPuzzleFinalY", &ExplodedPuzzleMiniGame::actualPuzzleFinalY)
        .Field("isCodedVerticalLevelEnd", &ExplodedPuzzleMiniGame::isCodedVerticalLevelEnd)
        .Field("orderedPuzzlePieces", &ExplodedPuzzleMiniGame::orderedPuzzlePieces)
        .Field("isCarLevel", &ExplodedPuzzleMiniGame::isCarLevel)
        .Field("carLevelEnd", &ExplodedPuzzleMiniGame::carLevelEnd)
        .Field("mouseSensitivity", &ExplodedPuzzleMiniGame::mouseSensitivity);
}

void ExplodedPuzzleMiniGame::OnCreate() {
    instance = this;
}

void ExplodedPuzzleMiniGame::SubscribeEvents() {
    // Dropping the old subscription first means repeated calls leave one handler, so a solve does
    // not run the ending twice.
    UnsubscribeEvents();
    if (Puzzle* p = actualPuzzle.get())
        _solvedSubscription = p->OnPuzzleSolved.Subscribe(*this, [this] { OnFinishGameplay(); });
}

void ExplodedPuzzleMiniGame::UnsubscribeEvents() {
    // Zero stands for not subscribed, which makes a second call harmless.
    if (_solvedSubscription == 0) return;
    if (Puzzle* p = actualPuzzle.get()) p->OnPuzzleSolved.Unsubscribe(_solvedSubscription);
    _solvedSubscription = 0;
}

void ExplodedPuzzleMiniGame::OnMiniGamePrepare() {
    // The pointer is static, so a level created after this one would have replaced it; preparing
    // claims it back.
    instance = this;
    // The level-end effect flag and the input switches belong to the level being prepared.
    _isPlayedParticle = false;
    listenInput = false;
    CanClick = false;
    _puzzleSolved = false;
    _clickedThePiece = false;
    _pressBeganOverUI = false;
    SubscribeEvents();
    // The gameplay camera outranks the level-end camera during play; PlayTheLevelEndSequence
    // reverses the two priorities.
    if (auto* v = levelendVCam.get()) v->SetPriority(0);
    if (auto* v = gameplayVCam.get()) v->SetPriority(1);
    if (core::Camera* cam = miniGameCamera.get())
        _cameraController = cam->gameObject().GetComponent<CameraController>();
    if (!referencePuzzle || !actualPuzzle) {
        Log::Error("Exploded puzzle level '" + gameObject().Name() +
                   "' lacks its reference or actual puzzle.");
        return;
    }
    // The reference list is gathered before the reference is handed to the actual puzzle's setup.
    referencePuzzle->GetPuzzlePieces();
    actualPuzzle->Initalize(referencePuzzle.get());
}

void ExplodedPuzzleMiniGame::OnMiniGameStart() {
    pw::engine::input::Cursor::SetVisible(true);
    Log::Info("Game is started");
    if (Puzzle* p = actualPuzzle.get()) p->PuzzleStart();
    OnTestRequested.Raise();
}

void ExplodedPuzzleMiniGame::Update() {
    if (!IsActive) return;
    Puzzle* puzzle = actualPuzzle.get();
    // From the solve on, input stays off for the rest of the level: a release does not re-arm it.
    bool solved = _puzzleSolved || (puzzle && puzzle->IsLevelEndStarted());
    // Input is armed by a release, so a press still held from before the level cannot click or
    // spin.
    if (InputHandler::GetMouseButtonUp() && !solved) listenInput = true;
    if (!listenInput || solved || !puzzle) return;
    math::Vector3 pointer = InputHandler::GetMousePosition();
    if (InputHandler::GetMouseButtonDown()) {
        // A press that begins on the overlay (balloon, settings, slider) is the overlay's.
        _pressBeganOverUI = !InputHandler::IsPointerOverWorldObject();
        if (_pressBeganOverUI) return;
        physics::RaycastHit hit;
        PuzzlePiece* piece = nullptr;
        if (InputHandler::RaycastWithMousePosition(hit, 30.0f, static_cast<uint32_t>(puzzlePieceLayer)) &&
            hit.collider)
            piece = hit.collider->gameObject().GetComponent<PuzzlePiece>();
        // While CanClick is false, a press on a piece falls into the other branch and starts a
        // spin instead.
        if (piece && CanClick) {
            clickedPuzzlePiece = piece;
            _clickedThePiece = true;
            piece->OnClicked();
        } else {
            _clickedThePiece = false;
            // The drag is measured from here, so the object does not jump when the press begins.
            startPos = {pointer.x, pointer.y};
            for (auto& p : puzzle->puzzlePieces)
                if (p) p->DeactivateTrails();
        }
    }
    if (InputHandler::GetMouseButton() && !_clickedThePiece && !_pressBeganOverUI) {
        float dpi = core::Screen::dpi();
        if (!(dpi > 0)) dpi = kFallbackDpi;
        // Dividing by the density makes the spin depend on finger travel, not pixels. With
        // sensitivity 25 and 326 dpi, dragging 326 pixels to the right lowers the yaw by 25
        // degrees.
        float yaw =
            puzzle->transform().localEulerAngles().y - (pointer.x - startPos.x) * (mouseSensitivity.x / dpi);
        puzzle->transform().SetLocalEulerAngles({0, yaw, 0});
        // Moving the start point along leaves just the new movement for the next frame; otherwise
        // the same distance would be added again and again.
        startPos = {pointer.x, pointer.y};
    }
}

bool ExplodedPuzzleMiniGame::IsPuzzleSolved() const {
    return _puzzleSolved || (actualPuzzle && actualPuzzle->IsLevelEndStarted());
}

void ExplodedPuzzleMiniGame::OnFinishGameplay() {
    // The flag is set before the ending starts, so Update ignores input from here on even if the
    // puzzle object is gone.
    _puzzleSolved = true;
    listenInput = false;
    PlayTheLevelEndSequence();
    UnsubscribeEvents();
}

void ExplodedPuzzleMiniGame::PlayTheLevelEndSequence() {
    if (!_isPlayedParticle)
        if (auto* ps = levelEndParticleSystem.get()) ps->Play();
    // The effects below are separate switches, not alternatives: one level may swap in the model,
    // move the environment and lower the puzzle together.
    if (hasAnimatedLevelEndModel)
        if (AnimatedLevelEndPuzzle* model = animatedModel.get()) {
            if (Puzzle* p = actualPuzzle.get()) p->gameObject().SetActive(false);
            model->gameObject().SetActive(true);
            model->StartDancing();
            model->GoToFinalHeight();
        }
    if (hasLevelEndEnvironment)
        if (LevelEndEnvironment* env = levelEndEnvironment.get()) env->GoToFinalTransform();
    if (actualPuzzleMoveDownOnLevelEnd)
        if (Puzzle* p = actualPuzzle.get())
            tween::Transforms::LocalMoveY(p->transform(), actualPuzzleFinalY, 1.0f);
    if (auto* v = levelendVCam.get()) v->SetPriority(1);
    if (auto* v = gameplayVCam.get()) v->SetPriority(0);
    OnCloseSlider.Raise();
    FinishMiniGame(3.0f);
}

void ExplodedPuzzleMiniGame::OnSliderValueChanged(float previousValue, float value) {
    // The change is applied, not the absolute value, so slider turns add to drag turns. Going from
    // 0.25 to 0.5 rotates by 90 degrees.
    if (Puzzle* p = actualPuzzle.get())
        p->transform().Rotate(math::Vector3::up(), (value - previousValue) * 360.0f);
}

}  // namespace MiniGame::TestMiniGame
