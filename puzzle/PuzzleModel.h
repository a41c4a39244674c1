// The rules of play of an exploded puzzle on its pieces alone, without a scene: where every piece
// stands for a set of mounted pieces, what a tap does (mount, dismount, refusal, send-back) and
// whether a flight touches a piece other than its target on the way. Flights are swept
// continuously along the paths the pieces fly (a straight move, then a turn in place; a dismount
// turns first), so a flight that the game's frame steps might carry past a piece counts as touching
// it, and a tap order that plays here plays in the game.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

struct SolverPose {
    pw::engine::math::Vector3 position{};
    pw::engine::math::Quaternion rotation = pw::engine::math::Quaternion::identity();

    SolverPose operator*(const SolverPose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
};

struct SolverPiece {
    std::string name;
    int pieceID = 0;
    int targetPuzzlePieceID = 0;
    bool isStable = false;
    bool canSnapEvenTargetIsSnapped = false;
    // Geometry, in the puzzle's frame: the exploded (default) pose, the pose relative to the target
    // when mounted, and the trigger shapes in the piece's own frame. No shapes: it touches nothing.
    SolverPose defaultPose{};
    SolverPose targetLocalPose{};
    std::vector<pw::engine::physics::WorldShape> shapes{};
};

enum class TapOutcome { Ignored, Mounted, Dismounted, Refused, SentBack };

class PuzzleModel {
public:
    explicit PuzzleModel(const std::vector<SolverPiece>& pieces);

    size_t size() const { return pieces_.size(); }
    const SolverPiece& piece(size_t i) const { return pieces_[i]; }
    int target(size_t i) const { return target_[i]; }
    const std::vector<int>& wanted(size_t i) const { return wanted_[i]; }
    bool movable(size_t i) const { return movable_[i]; }

    // Where piece i stands when the pieces flagged in `mounted` sit on their targets.
    SolverPose PoseOf(const std::vector<bool>& mounted, size_t i) const;
    // A tap on piece i with the pieces as `mounted` says; `mounted` is left as the tap leaves it.
    // `touched` (when given) names the piece a flight touched, for a send-back or a refused flight.
    TapOutcome Tap(std::vector<bool>& mounted, size_t i, std::string* touched = nullptr) const;
    // Every piece has all the pieces that target it mounted on it.
    bool Complete(const std::vector<bool>& mounted) const;
    bool AllWantedMounted(const std::vector<bool>& mounted, size_t i) const;
    bool TargetMounted(const std::vector<bool>& mounted, size_t i) const;
    // Piece i, floating, may mount now (its target is free or it snaps) and its flight touches nothing.
    bool MountsCleanly(const std::vector<bool>& mounted, size_t i) const;

private:
    // The first piece that piece i's flight (a mount, a dismount or a refused go-and-come-back)
    // touches apart from its target, or -1.
    int FlightTouches(const std::vector<bool>& mounted, size_t i, TapOutcome kind) const;
    bool Carries(const std::vector<bool>& mounted, size_t carrier, size_t i) const;

    std::vector<SolverPiece> pieces_;
    std::vector<int> target_;
    std::vector<std::vector<int>> wanted_;
    std::vector<bool> movable_;
};
