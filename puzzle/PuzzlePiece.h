// One part of an exploded puzzle. It knows the piece it mounts on (its target) and flies between
// its default pose (exploded, under its default parent) and its target pose (sitting on the target,
// as a child of it). A tap mounts, dismounts or refuses it (go-and-come-back flight, red outline
// flash on the blocking piece); a piece that bumps another piece while flying is sent back; a piece
// that lands with every piece that targets it already on it asks the puzzle to check itself.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Types.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "puzzle/PieceState.h"

namespace pw::engine::render {
class TrailRenderer;
class Material;
class MeshRenderer;
}  // namespace pw::engine::render

class PuzzlePiece : public pw::engine::core::Component {
public:
    template <class T>
    using Ref = pw::engine::core::Ref<T>;
    using Vector3 = pw::engine::math::Vector3;

    // Authored.
    int pieceID = 0;
    int targetPuzzlePieceID = 0;
    bool canSnapEvenTargetIsSnapped = false;
    bool isStable = false;
    bool isAllWantedPiecesMounted = false;
    PieceState pieceState = PieceState::DefaultState;
    Ref<pw::engine::render::TrailRenderer> trailRendererGoingDefault;
    Ref<pw::engine::render::TrailRenderer> trailRendererGoingTarget;
    bool goToDefaultPosOnOpenning = true;

    // Run time.
    PieceState _previousState = PieceState::DefaultState;
    Ref<PuzzlePiece> targetPuzzlePiece;
    Ref<pw::engine::core::Transform> _defaultParent;
    Vector3 _defaultLocalPosition{};
    Vector3 _defaultLocalRotation{};
    Ref<pw::engine::core::GameObject> _copyObject;
    Ref<pw::engine::core::Transform> _targetParent;
    Vector3 _targetLocalPosition{};  // authored fallback; the reference puzzle overwrites it
    Vector3 _targetLocalRotation{};
    pw::engine::tween::Sequence _pieceMovementSequence;
    pw::engine::tween::Sequence _colorIndicatorSequence;
    pw::engine::tween::Sequence _outlineColorIndicatorSequence;
    bool _isWantingOtherPieces = false;
    Vector3 _levelEndInitialPos{};
    pw::engine::tween::Ease _mountingEaseType = pw::engine::tween::Ease::InCubic;
    std::vector<Ref<PuzzlePiece>> _childPuzzlePieces;
    bool isActive = false;
    bool _isCollidedWithOtherPiece = false;
    bool _isRotationOnMounting = false;
    bool _isGoingDefaultOnOpenning = false;
    std::vector<Ref<PuzzlePiece>> wantedPuzzlePieces;

    pw::engine::core::Event<> CheckWholePuzzle;

    static void Reflect(pw::engine::core::Fields<PuzzlePiece>& f);

    void Initialize(PuzzlePiece* targetPuzzlePiece);
    // Initialize has run (a piece whose target is missing, or that is in a target cycle, stays out).
    bool IsInitialized() const { return _initialized; }
    void LevelBeginningFakeMount();
    void OnClicked();
    void MountThePiece();
    void DismountThePiece();
    void GitGelOnFail();
    void TurnRed();
    void OpenningToDefault(float speed);
    void OpenningToDefaultOnLevelEnd(float speed);
    void ClosingToTarget(float speed);
    void PrepareForLevelEndVerticalAnimation();
    void AdjustTrailRenderer(bool isGoingTarget);
    void DeactivateTrails();
    bool CheckWantedPiecesState();
    bool StuckPieceOnCorrectMount();
    void SendClickedPieceBackOnCollision();
    void SendClickedPieceBack(PuzzlePiece* clickedPiece);
    void SetTargetLocalPoisition(Vector3 targetPosition, Vector3 targetEulerAngles);

    void OnTriggerContact(pw::engine::physics::Collider& other) override;
    void OnDestroy() override;

    // The outline width the piece's material shows now (0 when it has no material).
    float OutlineWidth() const;
    // Every piece's own material instance, if its object has a renderer.
    pw::engine::render::Material* material() const;

private:
    float TurnDuration() const { return _isRotationOnMounting ? 0.25f : 0.0f; }
    void StartFlight();
    // Turns back to the default pose under the default parent, moving there too when asked.
    void FlyToDefault(float speed, bool moveToDefaultPosition);
    void TrailsTo(bool isGoingTarget);
    void OnMountCompleted();
    void OnDismountCompleted();
    void SetOutlineWidth(float width);

    bool _initialized = false;
    Ref<pw::engine::render::MeshRenderer> _renderer;
};
