// One object of a level, built from PuzzlePiece children. Takes its pieces' target poses from an
// assembled reference copy, shows the object assembled, blows it apart group by group at the start,
// notices when every piece sits where it belongs, plays the level-end show (or hands over to a
// special ending) and then raises OnPuzzleSolved.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "engine/math/Vector3.h"
#include "game/SerializedDictionary.h"
#include "puzzle/PuzzlePiece.h"

// The pieces of one order group.
struct PuzzlePieceList {
    std::vector<pw::engine::core::Ref<PuzzlePiece>> puzzlePiecesFromList;
    static void Reflect(pw::engine::core::Fields<PuzzlePieceList>& f) {
        f.Field("puzzlePiecesFromList", &PuzzlePieceList::puzzlePiecesFromList);
    }
};

// Group index (0..N-1) to the pieces of that group, stored as the two lists keyData and valueData.
class PuzzlePieceOrder : public SerializedDictionary<int, PuzzlePieceList> {
public:
    static void Reflect(pw::engine::core::Fields<PuzzlePieceOrder>& f) {
        f.Base<SerializedDictionary<int, PuzzlePieceList>>();
    }
};

class Puzzle : public pw::engine::core::Component {
public:
    std::vector<pw::engine::core::Ref<PuzzlePiece>> puzzlePieces;
    PuzzlePieceOrder order;
    pw::engine::core::Ref<Puzzle> _referencePuzzle;
    pw::engine::math::Vector3 initialRotation{};
    pw::engine::core::Event<> OnPuzzleSolved;

    static void Reflect(pw::engine::core::Fields<Puzzle>& f);

    void OnCreate() override;
    void GetPuzzlePieces();
    void Initalize(Puzzle* referencePuzzle);
    void FindWantedPieces();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void PuzzleStart();
    pw::engine::core::Routine LevelBeginningOpenningRoutine();
    pw::engine::core::Routine LevelEndOpenningClosingRoutine();
    void ActivatePieces();
    void CheckWholePuzzle();
    void LevelEndVerticalAnimation(float finalY);
    void OnPuzzleCompleted();

    // The level-end routine has begun (the puzzle was found complete).
    bool IsLevelEndStarted() const { return _levelEndStarted; }

private:
    // The pieces of group `index`, or null (with an error line) when the order lacks it.
    const PuzzlePieceList* Group(int index) const;
    // Each piece's event subscription, with the piece it was made on.
    std::vector<std::pair<pw::engine::core::Ref<PuzzlePiece>, pw::engine::core::Subscription>> _subscriptions;
    bool _levelEndStarted = false;
};
