/*
 * Predicts what a tap does to the puzzle without running the game. The constructor turns piece ids
 * into index links, and after that a position is just one mounted flag per piece, from which
 * PoseOf derives where each piece stands. Tap decides the kind of flight, has FlightTouches test
 * its path against the pieces that stay put, and changes the flag only if the path is free. The
 * helpers at the top do the geometry: sweeps for straight moves, with plain overlap tests left for
 * turns.
 */
#include "puzzle/PuzzleModel.h"

#include <algorithm>
#include <cmath>

using pw::engine::math::Quaternion;
using pw::engine::math::Vector3;
using pw::engine::physics::ShapesOverlap;
using pw::engine::physics::WorldShape;

namespace {

constexpr float kTouch = 1e-4f;  // touching counts, as in the game's overlap tests
constexpr int kTurnSteps = 12;   // samples of a turn in place

// Brings a shape from its piece's frame into the world. Only the centre and axes change; sizes
// stay, as a pose has no scale.
WorldShape Placed(const WorldShape& local, const SolverPose& pose) {
    WorldShape s = local;
    s.center = pose.position + pose.rotation * local.center;
    for (int a = 0; a < 3; ++a) s.axes[a] = pose.rotation * local.axes[a];
    return s;
}

// Half the length of the shape's shadow on the axis, times the axis's own length. The axis need
// not be normalised as long as the distances compared with it use the same one.
float Reach(const WorldShape& s, Vector3 axis) {
    if (s.sphere) return s.radius * axis.Magnitude();
    return s.halfExtents.x * std::fabs(Vector3::Dot(s.axes[0], axis)) +
           s.halfExtents.y * std::fabs(Vector3::Dot(s.axes[1], axis)) +
           s.halfExtents.z * std::fabs(Vector3::Dot(s.axes[2], axis));
}

// Two boxes while the first moves by `d`: the separating axes of boxes that keep their turn are
// the same all along, so they touch exactly when every axis's overlap interval shares some time.
bool BoxSweep(const WorldShape& a, Vector3 d, const WorldShape& b) {
    float lo = 0, hi = 1;
    auto axis = [&](Vector3 l) {
        // Parallel edges give a cross product near zero, which separates nothing; the face axes
        // already cover that case.
        if (l.SqrMagnitude() < 1e-10f) return true;
        float r = Reach(a, l) + Reach(b, l) + kTouch;
        float p = Vector3::Dot(b.center - a.center, l), q = Vector3::Dot(d, l);
        // Without motion along this axis the gap is constant, so one comparison settles it and the
        // division below is avoided.
        if (std::fabs(q) < 1e-9f) return std::fabs(p) <= r;
        // Times at which the shadows begin and cease to overlap. Boxes of half size 0.5 with
        // centres 3 apart have r about 1: a move of 4 gives 0.5 to 1, a touch, while a move of 1
        // gives 2 to 4, past the end of the move.
        float t0 = (p - r) / q, t1 = (p + r) / q;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        return lo <= hi;
    };
    for (int i = 0; i < 3; ++i)
        if (!axis(a.axes[i]) || !axis(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!axis(Vector3::Cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

// Only the part of the offset beyond each half extent counts, so a point inside gives 0. With half
// extent 1, an offset of 1.5 adds 0.5 on that axis.
float DistanceToBox(Vector3 p, const WorldShape& box) {
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        float v = Vector3::Dot(p - box.center, box.axes[i]), e = box.halfExtents[i];
        float out = v < -e ? -e - v : (v > e ? v - e : 0.0f);
        sq += out * out;
    }
    return std::sqrt(sq);
}

// A sphere moving by `d` against a still shape: the distance along a straight path is convex, so
// a golden-section search finds its least value.
bool SphereSweep(const WorldShape& s, Vector3 d, const WorldShape& other) {
    auto gap = [&](float t) {
        Vector3 c = s.center + d * t;
        float dist = other.sphere ? (c - other.center).Magnitude() - other.radius : DistanceToBox(c, other);
        return dist - s.radius;
    };
    float a = 0, b = 1;
    const float g = 0.6180340f;
    float x1 = b - g * (b - a), x2 = a + g * (b - a), f1 = gap(x1), f2 = gap(x2);
    // Each round keeps 0.618 of the interval and reuses one of the two samples, so it needs one
    // new distance. Forty rounds shrink it to a few billionths of the path.
    for (int k = 0; k < 40; ++k) {
        if (f1 < f2) {
            b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = gap(x1);
        } else {
            a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = gap(x2);
        }
    }
    // Both ends are measured as well, since the nearest point may be the start or the end of the
    // path.
    return std::min({gap(0), gap(1), f1, f2}) <= kTouch;
}

// A box moving by `d` against a sphere: the same sweep seen from the sphere.
bool Sweeps(const WorldShape& moving, Vector3 d, const WorldShape& still) {
    if (moving.sphere) return SphereSweep(moving, d, still);
    if (still.sphere) return SphereSweep(still, d * -1.0f, moving);
    return BoxSweep(moving, d, still);
}

}  // namespace

// Resolves ids to indices. If several pieces share an id, target_ keeps the last match; -1 means
// no match. wanted_ is the reverse link, listing the pieces that aim at each one. A movable piece
// has a valid target_, which the casts further down rely on.
PuzzleModel::PuzzleModel(const std::vector<SolverPiece>& pieces) : pieces_(pieces) {
    size_t n = pieces.size();
    target_.assign(n, -1);
    wanted_.resize(n);
    movable_.resize(n);
    for (size_t p = 0; p < n; ++p)
        for (size_t t = 0; t < n; ++t)
            if (pieces[p].targetPuzzlePieceID == pieces[t].pieceID) target_[p] = static_cast<int>(t);
    for (size_t p = 0; p < n; ++p)
        for (size_t q = 0; q < n; ++q)
            if (pieces[q].targetPuzzlePieceID == pieces[p].pieceID) wanted_[p].push_back(static_cast<int>(q));
    for (size_t i = 0; i < n; ++i) movable_[i] = !pieces[i].isStable && target_[i] >= 0;
}

SolverPose PuzzleModel::PoseOf(const std::vector<bool>& mounted, size_t i) const {
    SolverPose pose{};
    bool first = true;
    // Walk down the mounted chain to a piece in its own place, composing the mounted offsets.
    for (size_t k = i, guard = 0; guard <= pieces_.size(); ++guard) {
        if (!movable_[k] || !mounted[k]) {
            pose = first ? pieces_[k].defaultPose : pieces_[k].defaultPose * pose;
            break;
        }
        pose = first ? pieces_[k].targetLocalPose : pieces_[k].targetLocalPose * pose;
        first = false;
        k = static_cast<size_t>(target_[k]);
    }
    return pose;
}

bool PuzzleModel::TargetMounted(const std::vector<bool>& mounted, size_t i) const {
    int t = target_[i];
    return t >= 0 && movable_[t] && mounted[t];
}

// A wanted piece that is not movable counts as not mounted; a piece that nothing aims at passes.
bool PuzzleModel::AllWantedMounted(const std::vector<bool>& mounted, size_t i) const {
    return std::all_of(wanted_[i].begin(), wanted_[i].end(),
                       [&](int q) { return movable_[q] && mounted[q]; });
}

bool PuzzleModel::Complete(const std::vector<bool>& mounted) const {
    for (size_t p = 0; p < pieces_.size(); ++p)
        if (!AllWantedMounted(mounted, p)) return false;
    return true;
}

// Follows the mounted chain down from i; a piece carries itself, and the walk stops at the first
// piece standing in its own place.
bool PuzzleModel::Carries(const std::vector<bool>& mounted, size_t carrier, size_t i) const {
    for (size_t k = i, guard = 0; guard <= pieces_.size(); ++guard) {
        if (k == carrier) return true;
        if (!movable_[k] || !mounted[k]) return false;
        k = static_cast<size_t>(target_[k]);
    }
    return false;
}

// Returns the index of a still piece that the flight touches, or -1 for a free path. It is the
// first one found in list order, not necessarily the first along the path. c must be movable,
// since its target is used unchecked.
int PuzzleModel::FlightTouches(const std::vector<bool>& mounted, size_t c, TapOutcome kind) const {
    size_t n = pieces_.size();
    size_t t = static_cast<size_t>(target_[c]);
    SolverPose from = PoseOf(mounted, c);
    SolverPose to;
    if (kind == TapOutcome::Mounted) {
        to = PoseOf(mounted, t) * pieces_[c].targetLocalPose;
    } else if (kind == TapOutcome::Dismounted) {
        to = pieces_[c].defaultPose;
    } else {
        // Towards where it would sit on the target's own place (a frame without turn), and back.
        to = {pieces_[t].defaultPose.position + pieces_[c].targetLocalPose.position, from.rotation};
    }
    // The flying piece and the pieces mounted right on it are tested; all it carries moves along.
    std::vector<size_t> moving, still;
    // With E on D on C and C tapped, C and D are tested. E joins neither list, so it can neither
    // hit nor be hit.
    for (size_t k = 0; k < n; ++k) {
        if (Carries(mounted, c, k)) {
            if (k == c || (movable_[k] && mounted[k] && target_[k] == static_cast<int>(c)))
                moving.push_back(k);
        } else {
            still.push_back(k);
        }
    }
    std::vector<SolverPose> pose(n);
    for (size_t k = 0; k < n; ++k) pose[k] = PoseOf(mounted, k);
    // Each moving piece's pose relative to the flying piece.
    Quaternion fromInverse = Quaternion::Inverse(from.rotation);
    auto relative = [&](size_t k) {
        return SolverPose{fromInverse * (pose[k].position - from.position), fromInverse * pose[k].rotation};
    };
    auto touchesAt = [&](const SolverPose& flyer, Vector3 move) -> int {
        for (size_t m : moving) {
            SolverPose at = flyer * relative(m);
            for (const WorldShape& ms : pieces_[m].shapes) {
                WorldShape a = Placed(ms, at);
                for (size_t s : still) {
                    if (m == c && s == t) continue;  // a piece may touch its own target
                    for (const WorldShape& ss : pieces_[s].shapes) {
                        WorldShape b = Placed(ss, pose[s]);
                        // A zero move marks a pose sampled during a turn, where a plain overlap
                        // test is enough.
                        bool hit = move.SqrMagnitude() > 0 ? Sweeps(a, move, b) : ShapesOverlap(a, b);
                        if (hit) return static_cast<int>(s);
                    }
                }
            }
        }
        return -1;
    };
    auto turn = [&](Vector3 at, Quaternion r0, Quaternion r1) -> int {
        if (Quaternion::Angle(r0, r1) < 0.5f) return -1;  // the move's sweep ends in this pose
        // Thirteen poses are tested, both ends included, so a quarter turn is sampled every 7.5
        // degrees.
        for (int k = 0; k <= kTurnSteps; ++k) {
            Quaternion r = Quaternion::Slerp(r0, r1, static_cast<float>(k) / kTurnSteps);
            if (int hit = touchesAt({at, r}, Vector3::zero()); hit >= 0) return hit;
        }
        return -1;
    };
    // The order of the parts matters for what gets in the way: a dismounting piece turns where it
    // sits and then leaves, while a mounting one travels in its old rotation and turns on arrival.
    if (kind == TapOutcome::Dismounted) {
        if (int hit = turn(from.position, from.rotation, to.rotation); hit >= 0) return hit;
        return touchesAt({from.position, to.rotation}, to.position - from.position);
    }
    if (int hit = touchesAt(from, to.position - from.position); hit >= 0) return hit;
    return kind == TapOutcome::Mounted ? turn(to.position, from.rotation, to.rotation) : -1;
}

// Applies Tap's conditions for mounting without changing the flags; a piece already mounted gives
// false.
bool PuzzleModel::MountsCleanly(const std::vector<bool>& mounted, size_t i) const {
    if (!movable_[i] || mounted[i]) return false;
    if (TargetMounted(mounted, i) && !pieces_[i].canSnapEvenTargetIsSnapped) return false;
    return FlightTouches(mounted, i, TapOutcome::Mounted) < 0;
}

// Plays one tap on `mounted`. `touched`, if given, receives the name of the piece hit or an empty
// string, but is left as it was when the result is Ignored.
TapOutcome PuzzleModel::Tap(std::vector<bool>& mounted, size_t i, std::string* touched) const {
    if (!movable_[i]) return TapOutcome::Ignored;
    // A piece whose own target is mounted is locked unless its flag permits the move; this holds
    // for taking it off as well as for mounting.
    bool free = !TargetMounted(mounted, i) || pieces_[i].canSnapEvenTargetIsSnapped;
    auto report = [&](int hit) {
        if (touched) *touched = hit >= 0 ? pieces_[static_cast<size_t>(hit)].name : std::string();
    };
    if (!mounted[i]) {
        TapOutcome kind = free ? TapOutcome::Mounted : TapOutcome::Refused;
        // A refused mount still flies towards its target and back, so a touch on the way turns
        // Refused into SentBack.
        int hit = FlightTouches(mounted, i, kind);
        report(hit);
        if (hit >= 0) return TapOutcome::SentBack;
        if (free) mounted[i] = true;
        return kind;
    }
    // Here the piece does not fly at all, so nothing can be touched.
    if (!free) {
        report(-1);
        return TapOutcome::Refused;
    }
    int hit = FlightTouches(mounted, i, TapOutcome::Dismounted);
    report(hit);
    if (hit >= 0) return TapOutcome::SentBack;
    mounted[i] = false;
    return TapOutcome::Dismounted;
}
