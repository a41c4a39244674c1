// A player stand-in for exploded-puzzle levels: once the current level is playable it taps the
// pieces in a solving order, each at a screen point where a ray through the level camera hits that
// piece first, through the normal input path (Input::FeedPointer), about 0.3 s apart. It keeps one
// plan while the pieces follow it and plans again from where they stand when they do not. When no
// point of the next piece is in sight it spins the object with a drag and looks again.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Vector2.h"
#include "puzzle/PuzzleSolver.h"

class PuzzlePiece;

class PuzzleAutoplayer : public pw::engine::core::Component {
public:
    float tapInterval = 0.3f;  // seconds between a landed flight and the next tap

    static void Reflect(pw::engine::core::Fields<PuzzleAutoplayer>& f) {
        f.Field("tapInterval", &PuzzleAutoplayer::tapInterval);
    }

    void Update() override;

    // Screen pixels where a tap lands on `piece` (the ray hits it before anything else); nullopt when
    // no such point is on screen.
    static std::optional<pw::engine::math::Vector2> TapPoint(const PuzzlePiece& piece);
    // The same for the piece of the current level's actual puzzle named `name`.
    static std::optional<pw::engine::math::Vector2> ScreenPointOfPiece(const std::string& name);

    int tapsMade() const { return _taps; }
    int spinsMade() const { return _spins; }

private:
    enum class Step { Idle, Release, Drag };
    void Tap(pw::engine::math::Vector2 at);
    bool StartSpin();

    Step _step = Step::Idle;
    float _readySince = -1;
    int _dragFrame = 0;
    pw::engine::math::Vector2 _dragFrom{}, _dragAt{};
    int _taps = 0;
    int _spins = 0;
    int _misses = 0;  // spins in a row without finding the next piece
    pw::engine::core::Ref<PuzzlePiece> _lastTapped;
    int _repeats = 0;  // taps in a row on the same piece
    // The plan being followed and the mount flags it expects before its next move. Planning again
    // from every position can undo the last move (take a piece off, then put it back) forever, so a
    // plan is kept until the pieces stand somewhere it did not lead.
    std::vector<SolverMove> _plan;
    size_t _planStep = 0;
    std::vector<bool> _planState;
    std::vector<std::string> _planPieces;
    // The next move: the kept plan's when the pieces are where it expects, else a new plan's.
    std::optional<SolverMove> NextMove(const std::vector<SolverPiece>& pieces,
                                       const std::vector<bool>& mounted, std::string& fault);
};
