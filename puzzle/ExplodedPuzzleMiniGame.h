// The exploded-puzzle level: owns the level's two puzzles, turns taps into piece taps and drags
// into spinning the object, switches the cameras for the level end and finishes the level when the
// puzzle reports itself solved. The flags marked "global" are shared by the whole process.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "game/BaseMiniGame.h"

namespace pw::engine::render {
class ParticleSystem;
class VirtualCamera;
}  // namespace pw::engine::render

class Puzzle;
class PuzzlePiece;
class AnimatedLevelEndPuzzle;
class LevelEndEnvironment;
class CarLevelEnd;
class CameraController;

namespace MiniGame::TestMiniGame {

class ExplodedPuzzleMiniGame : public BaseMiniGame {
public:
    template <class T>
    using Ref = pw::engine::core::Ref<T>;

    static inline bool _isPlayedParticle = false;        // global
    static inline Ref<ExplodedPuzzleMiniGame> instance;  // global
    Ref<Puzzle> referencePuzzle;
    Ref<Puzzle> actualPuzzle;
    Ref<pw::engine::render::VirtualCamera> levelendVCam;
    Ref<pw::engine::render::VirtualCamera> gameplayVCam;
    static inline Ref<PuzzlePiece> clickedPuzzlePiece;    // global
    static inline bool checkPuzzlePieceCollision = true;  // global
    int puzzlePieceLayer = 0;                             // layer mask
    Ref<pw::engine::core::Transform> levelEndVerticalParent;
    Ref<pw::engine::render::ParticleSystem> levelEndParticleSystem;
    bool hasAnimatedLevelEndModel = false;
    Ref<AnimatedLevelEndPuzzle> animatedModel;
    bool hasLevelEndEnvironment = false;
    Ref<LevelEndEnvironment> levelEndEnvironment;
    bool actualPuzzleMoveDownOnLevelEnd = false;
    float actualPuzzleFinalY = 0;
    bool isCodedVerticalLevelEnd = false;
    std::vector<Ref<PuzzlePiece>> orderedPuzzlePieces;
    bool isCarLevel = false;
    Ref<CarLevelEnd> carLevelEnd;
    static inline bool CanClick = false;  // global
    Ref<CameraController> _cameraController;
    pw::engine::math::Vector2 mouseSensitivity{25, 25};
    pw::engine::math::Vector2 startPos{};
    bool _clickedThePiece = false;
    static inline bool listenInput = false;  // global

    pw::engine::core::Event<> OnTestRequested;
    pw::engine::core::Event<> OnCloseSlider;

    static void Reflect(pw::engine::core::Fields<ExplodedPuzzleMiniGame>& f);

    // Density used for spinning when the screen reports none.
    static constexpr float kFallbackDpi = 326.0f;

    void OnCreate() override;
    void Update() override;
    void SubscribeEvents();
    void UnsubscribeEvents();
    void OnFinishGameplay();
    void PlayTheLevelEndSequence();
    void OnSliderValueChanged(float previousValue, float value);

    // The puzzle reported itself solved: taps and spinning stay off for the rest of this level.
    bool IsPuzzleSolved() const;

protected:
    void OnMiniGamePrepare() override;
    void OnMiniGameStart() override;

private:
    pw::engine::core::Subscription _solvedSubscription = 0;
    bool _puzzleSolved = false;
    bool _pressBeganOverUI = false;
};

}  // namespace MiniGame::TestMiniGame
