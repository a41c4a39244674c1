/*
 * Works out whether a puzzle can be completed by taps alone, and gives either the taps or the
 * reasons why not. PiecesOf turns a live puzzle into plain SolverPiece data, on which everything
 * else works. Solve first rejects broken target ids, cycles and flickering contacts, then runs a
 * depth-first search over sets of mounted pieces, asking PuzzleModel what each tap does. A quick
 * search that skips unpromising mounts comes first, and an unrestricted one follows if it fails.
 * TryRandomOrders instead taps the pieces in shuffled orders and counts how often that works.
 */
#include "puzzle/PuzzleSolver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzlePiece.h"

namespace {

// The target links by index instead of by id. It keeps a reference to the caller's pieces, so it
// must not outlive them.
struct Graph {
    const std::vector<SolverPiece>& pieces;
    std::vector<int> target;               // index of the target piece, -1 when none
    std::vector<std::vector<int>> wanted;  // pieces that mount onto each piece
    std::vector<bool> movable;             // not stable and has a target
    std::vector<int> depth;                // steps from the piece down to its base
};

Graph Build(const std::vector<SolverPiece>& pieces) {
    Graph g{pieces, PuzzleSolver::TargetIndices(pieces), {}, {}, {}};
    size_t n = pieces.size();
    g.wanted.resize(n);
    g.movable.resize(n);
    g.depth.assign(n, 0);
    for (size_t p = 0; p < n; ++p)
        for (size_t q = 0; q < n; ++q)
            if (pieces[q].targetPuzzlePieceID == pieces[p].pieceID)
                g.wanted[p].push_back(static_cast<int>(q));
    for (size_t i = 0; i < n; ++i) g.movable[i] = !pieces[i].isStable && g.target[i] >= 0;
    for (size_t i = 0; i < n; ++i) {
        int d = 0;
        // For C on B on a stable A, C gets depth 2, B gets 1 and A gets 0. The bound on d ends the
        // walk when the targets form a cycle, which has not been ruled out yet.
        for (int t = g.target[i]; t >= 0 && d <= static_cast<int>(n); t = g.target[t]) {
            ++d;
            if (!g.movable[t]) break;
        }
        g.depth[i] = d;
    }
    return g;
}

void StructuralFaults(const Graph& g, std::vector<std::string>& faults) {
    const auto& pieces = g.pieces;
    size_t n = pieces.size();
    std::map<int, size_t> firstWithId;
    for (size_t i = 0; i < n; ++i) {
        // emplace keeps the first piece with an id, so a third piece sharing it is reported
        // against the first one, not the second.
        auto [it, fresh] = firstWithId.emplace(pieces[i].pieceID, i);
        if (!fresh)
            faults.push_back("pieces '" + pieces[it->second].name + "' and '" + pieces[i].name +
                             "' share the id " + std::to_string(pieces[i].pieceID));
    }
    for (size_t i = 0; i < n; ++i) {
        const SolverPiece& p = pieces[i];
        int t = g.target[i];
        if (t < 0) {
            // A stable piece needs no target; any other piece without one could never be mounted.
            if (!p.isStable)
                faults.push_back("piece '" + p.name + "' targets id " +
                                 std::to_string(p.targetPuzzlePieceID) + ", which no piece has");
            continue;
        }
        if (p.isStable)
            faults.push_back("stable piece '" + p.name + "' targets '" + pieces[t].name +
                             "', which therefore can " + "never have all its pieces mounted");
        else if (t == static_cast<int>(i))
            faults.push_back("piece '" + p.name + "' targets itself");
    }
    // Cycles among movable pieces (self targets are reported above).
    std::vector<int> mark(n, 0);  // 0 unseen, 1 on the current walk, 2 done
    // Each piece has at most one target, so following targets from every unseen piece finds each
    // cycle once.
    for (size_t start = 0; start < n; ++start) {
        if (mark[start]) continue;
        std::vector<int> walk;
        int i = static_cast<int>(start);
        while (i >= 0 && g.movable[i] && mark[i] == 0) {
            mark[i] = 1;
            walk.push_back(i);
            i = g.target[i];
        }
        // Only a piece marked 1 lies on the current walk and closes a new cycle; a 2 means the
        // walk ran into ground covered earlier.
        if (i >= 0 && g.movable[i] && mark[i] == 1 && g.target[i] != i) {
            std::string text = "pieces ";
            // The walk may lead into the cycle from outside. With D -> A -> B -> A the walk is D,
            // A, B, and the text starts at A, giving 'A' -> 'B' -> 'A'.
            auto from = std::find(walk.begin(), walk.end(), i);
            for (auto it = from; it != walk.end(); ++it) text += "'" + pieces[*it].name + "' -> ";
            faults.push_back(text + "'" + pieces[i].name + "' target each other in a cycle");
        }
        // Marked as done only after the test above, which needs the 1s to tell this walk from
        // earlier ones.
        for (int w : walk) mark[w] = 2;
    }
}

// Pieces that touch where they sit when the object is assembled (other than a piece and its
// target): the usual reason a layout cannot be played.
std::string Blockers(const PuzzleModel& model) {
    // With every flag set, PoseOf gives the poses of the assembled object. The text begins with a
    // semicolon because Solve appends it to a fault, and it stops after three finds.
    std::vector<bool> all(model.size(), true);
    std::string text;
    int found = 0;
    for (size_t a = 0; a < model.size() && found < 3; ++a)
        for (size_t b = a + 1; b < model.size() && found < 3; ++b) {
            if (model.target(a) == static_cast<int>(b) || model.target(b) == static_cast<int>(a)) continue;
            SolverPose pa = model.PoseOf(all, a), pb = model.PoseOf(all, b);
            for (const auto& sa : model.piece(a).shapes)
                for (const auto& sb : model.piece(b).shapes) {
                    // Shapes are stored in the piece's own frame, so copies are carried into the
                    // puzzle's frame before they are compared. Sizes stay as they are, since a
                    // SolverPose has no scale.
                    pw::engine::physics::WorldShape wa = sa, wb = sb;
                    wa.center = pa.position + pa.rotation * sa.center;
                    wb.center = pb.position + pb.rotation * sb.center;
                    for (int k = 0; k < 3; ++k) {
                        wa.axes[k] = pa.rotation * sa.axes[k];
                        wb.axes[k] = pb.rotation * sb.axes[k];
                    }
                    if (found < 3 && pw::engine::physics::ShapesOverlap(wa, wb)) {
                        text += (found ? ", '" : "; touching where they sit: '") + model.piece(a).name +
                                "' and '" + model.piece(b).name + "'";
                        ++found;
                    }
                }
        }
    return text;
}

// Pieces that sit just touching their target: the overlap of the two flickers from frame to frame
// while they fly together, and each new contact sends the carrier back.
void Flickers(const PuzzleModel& model, std::vector<std::string>& faults) {
    std::vector<bool> all(model.size(), true);
    std::string names;
    // Puts a shape in place and grows or shrinks it by `by` on every side, never below zero size.
    auto grown = [](pw::engine::physics::WorldShape s, const SolverPose& at, float by) {
        s.center = at.position + at.rotation * s.center;
        for (int k = 0; k < 3; ++k) s.axes[k] = at.rotation * s.axes[k];
        s.radius = std::max(0.0f, s.radius + by);
        s.halfExtents = {std::max(0.0f, s.halfExtents.x + by), std::max(0.0f, s.halfExtents.y + by),
                         std::max(0.0f, s.halfExtents.z + by)};
        return s;
    };
    for (size_t i = 0; i < model.size(); ++i) {
        if (!model.movable(i)) continue;
        size_t t = static_cast<size_t>(model.target(i));
        SolverPose pi = model.PoseOf(all, i), pt = model.PoseOf(all, t);
        for (const auto& a : model.piece(i).shapes)
            for (const auto& b : model.piece(t).shapes)
                if (pw::engine::physics::ShapesOverlap(grown(a, pi, 0.002f), grown(b, pt, 0.002f)) !=
                    pw::engine::physics::ShapesOverlap(grown(a, pi, -0.002f), grown(b, pt, -0.002f))) {
                    names += (names.empty() ? "'" : ", '") + model.piece(i).name + "' on '" +
                             model.piece(t).name + "'";
                    // One doubtful pair of shapes is enough, so each piece is named at most once.
                    goto next;
                }
    next:;
    }
    if (!names.empty())
        faults.push_back(
            "pieces just touching their targets (the contact flickers in flight; sink them in or lift "
            "them off): " +
            names);
}

// Where mounting tips first runs out of clean mounts, the floating pieces whose flights touch another.
std::string Stuck(const PuzzleModel& model, const std::vector<int>& depth) {
    std::vector<bool> mounted(model.size(), false);
    // Each round mounts the deepest piece that already carries all its own pieces and flies
    // cleanly. The flag is set directly, as MountsCleanly has already tested the flight.
    for (bool moved = true; moved;) {
        moved = false;
        int best = -1;
        for (size_t i = 0; i < model.size(); ++i)
            if (model.MountsCleanly(mounted, i) && model.AllWantedMounted(mounted, i) &&
                (best < 0 || depth[i] > depth[static_cast<size_t>(best)]))
                best = static_cast<int>(i);
        if (best >= 0) {
            mounted[static_cast<size_t>(best)] = true;
            moved = true;
        }
    }
    std::string text;
    int found = 0;
    for (size_t i = 0; i < model.size() && found < 3; ++i) {
        if (!model.movable(i) || mounted[i] || !model.AllWantedMounted(mounted, i)) continue;
        // The tap is tried on a copy, so every piece listed is judged against the same stuck
        // position.
        std::vector<bool> copy = mounted;
        std::string touched;
        if (model.Tap(copy, i, &touched) != TapOutcome::SentBack) continue;
        text +=
            (found ? ", '" : "; flights that touch: '") + model.piece(i).name + "' touches '" + touched + "'";
        ++found;
    }
    return text;
}

// Depth-first search with backtracking over mounted_, one flag per piece. It refers to the graph
// and the model without owning them, so both must outlive it.
class Search {
public:
    Search(const Graph& g, const PuzzleModel& model, int maxStates, const std::vector<bool>& mounted,
           bool prune)
        : g_(g), model_(model), maxStates_(maxStates), prune_(prune), mounted_(g.pieces.size(), false) {
        // Flags for pieces that cannot move are dropped, and a start list that is too short leaves
        // the remaining pieces floating.
        for (size_t i = 0; i < mounted.size() && i < mounted_.size(); ++i)
            mounted_[i] = mounted[i] && g.movable[i];
        for (size_t i = 0; i < g.pieces.size(); ++i)
            if (g.movable[i]) order_.push_back(static_cast<int>(i));
        // Tips of the target tree first: they can only be mounted while their carrier still floats.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return g.depth[a] > g.depth[b]; });
    }

    bool Run(std::vector<SolverMove>& moves) { return Visit(moves); }
    int states() const { return states_; }
    bool gaveUp() const { return states_ >= maxStates_; }

private:
    // Mounting a carrier before the pieces that cannot snap onto it leaves them out for good (until
    // it comes off again): the first search skips such mounts.
    bool Premature(int i) const {
        for (int q : g_.wanted[i])
            if (!mounted_[q] && !g_.pieces[q].canSnapEvenTargetIsSnapped) return true;
        return false;
    }
    // The mounts possible now, those that shut the fewest other floating pieces' ways home first
    // (a piece sitting in another's flight path goes on after it), then tips first.
    std::vector<int> MountOrder() {
        // `pending` holds every floating piece, while `ready` holds those worth trying now. A
        // mount that was left out can still have its way home shut by another, so the count below
        // runs over `pending`.
        std::vector<int> pending, ready;
        for (int i : order_)
            if (!mounted_[i]) pending.push_back(i);
        std::vector<bool> clear(mounted_.size(), false);
        for (int q : pending) clear[q] = model_.MountsCleanly(mounted_, static_cast<size_t>(q));
        for (int i : pending)
            if (clear[i] && !(prune_ && Premature(i))) ready.push_back(i);
        // With no choice to order, the costly flight tests below are skipped.
        if (ready.size() < 2) return ready;
        std::vector<int> shut(mounted_.size(), 0);
        for (int i : ready) {
            // The piece is mounted only for the test and taken off again. If mounting A spoils B's
            // flight but B leaves A's clean, A scores 1 and B 0, so B is tried first.
            mounted_[i] = true;
            for (int q : pending)
                if (q != i && clear[q] && !model_.MountsCleanly(mounted_, static_cast<size_t>(q))) ++shut[i];
            mounted_[i] = false;
        }
        // The stable sort keeps the order of order_, tips first, among pieces with equal scores.
        std::stable_sort(ready.begin(), ready.end(), [&](int a, int b) { return shut[a] < shut[b]; });
        return ready;
    }
    bool Visit(std::vector<SolverMove>& moves) {
        // The state budget limits the work, and the cap of four moves per piece limits the depth
        // of the recursion.
        if (states_ >= maxStates_ || moves.size() > 4 * g_.pieces.size()) return false;
        ++states_;
        // What can follow depends only on which pieces are mounted, so a set reached before by
        // another order is not explored again. It still counts towards the budget.
        if (!seen_.insert(mounted_).second) return false;
        // Mounts are tried before dismounts, so pieces come off only when no mount from here leads
        // to a solution.
        for (int pass = 0; pass < 2; ++pass) {
            bool mount = pass == 0;
            for (int i : mount ? MountOrder() : order_) {
                if (mounted_[i] == mount) continue;
                if (mount && prune_ && Premature(i)) continue;
                std::vector<bool> before = mounted_;
                TapOutcome o = model_.Tap(mounted_, static_cast<size_t>(i));
                // A send-back or a refusal is not accepted as a step of the solution, so the flags
                // are put back and the next piece is tried.
                if (o != (mount ? TapOutcome::Mounted : TapOutcome::Dismounted)) {
                    mounted_ = before;
                    continue;
                }
                moves.push_back({i, mount});
                // PuzzlePiece raises CheckWholePuzzle only when a piece lands with all its own
                // pieces on it. Testing completion under the same condition keeps the search from
                // ending where the game would not check.
                if (mount && model_.AllWantedMounted(mounted_, static_cast<size_t>(i)) &&
                    model_.Complete(mounted_))
                    return true;
                if (Visit(moves)) return true;
                // The branch failed, so both the move list and the flags go back to what they were
                // before this tap.
                moves.pop_back();
                mounted_ = before;
            }
        }
        return false;
    }

    const Graph& g_;
    const PuzzleModel& model_;
    int maxStates_;
    bool prune_;
    std::vector<bool> mounted_;
    std::vector<int> order_;
    std::unordered_set<std::vector<bool>> seen_;
    int states_ = 0;
};

}  // namespace

// Gives -1 where no piece has the wanted id. When ids are shared the last match wins, but Solve
// stops on shared ids before using the result.
std::vector<int> PuzzleSolver::TargetIndices(const std::vector<SolverPiece>& pieces) {
    std::vector<int> target(pieces.size(), -1);
    for (size_t p = 0; p < pieces.size(); ++p)
        for (size_t t = 0; t < pieces.size(); ++t)
            if (pieces[p].targetPuzzlePieceID == pieces[t].pieceID) target[p] = static_cast<int>(t);
    return target;
}

SolverResult PuzzleSolver::Solve(const std::vector<SolverPiece>& pieces, int maxStates) {
    return Solve(pieces, std::vector<bool>(pieces.size(), false), maxStates);
}

SolverResult PuzzleSolver::Solve(const std::vector<SolverPiece>& pieces, const std::vector<bool>& mounted,
                                 int maxStates) {
    SolverResult result;
    Graph g = Build(pieces);
    StructuralFaults(g, result.faults);
    // Everything after this relies on target chains that end at a piece which stays put, so a
    // broken structure stops here.
    if (!result.faults.empty()) return result;
    if (std::none_of(g.movable.begin(), g.movable.end(), [](bool m) { return m; })) {
        result.faults.push_back("no piece can be mounted, so the puzzle can never be solved");
        return result;
    }
    PuzzleModel model(pieces);
    Flickers(model, result.faults);
    if (!result.faults.empty()) return result;
    // `true` leaves out mounts that would shut out pieces still to come, which makes this first
    // search much narrower.
    Search search(g, model, maxStates, mounted, true);
    result.solvable = search.Run(result.moves);
    result.statesSearched = search.states();
    if (!result.solvable) {
        // Rare layouts need a carrier mounted early to clear a flight path: search everything.
        result.moves.clear();
        // Starts over with its own budget and its own set of seen states, so statesSearched can
        // reach twice maxStates.
        Search full(g, model, maxStates, mounted, false);
        result.solvable = full.Run(result.moves);
        result.statesSearched += full.states();
        if (!result.solvable) {
            result.moves.clear();
            // Running out of budget proves nothing about the puzzle, so the wording differs from
            // that of a finished search.
            std::string why = full.gaveUp()
                                  ? "no tap order found within " + std::to_string(maxStates) + " states"
                                  : "no tap order mounts every piece without a send-back";
            result.faults.push_back(why + Blockers(model) + Stuck(model, g.depth));
        }
    }
    return result;
}

RandomOrders PuzzleSolver::TryRandomOrders(const std::vector<SolverPiece>& pieces, int orders,
                                           uint32_t seed) {
    RandomOrders result;
    PuzzleModel model(pieces);
    std::vector<int> movable;
    for (size_t i = 0; i < model.size(); ++i)
        if (model.movable(i)) movable.push_back(static_cast<int>(i));
    if (movable.empty()) return result;
    std::mt19937 random(seed);
    for (int k = 0; k < orders; ++k) {
        // Shuffles the previous order further. A given seed repeats the same run with the same
        // standard library.
        std::shuffle(movable.begin(), movable.end(), random);
        std::vector<bool> mounted(model.size(), false);
        bool clean = true;
        for (int i : movable) {
            // Every movable piece is tapped once, from a fully floating start. The order goes on
            // after a failed tap, so sendBacks counts them all, while one outcome other than
            // Mounted already spoils the order.
            TapOutcome o = model.Tap(mounted, static_cast<size_t>(i));
            result.sendBacks += o == TapOutcome::SentBack ? 1 : 0;
            clean = clean && o == TapOutcome::Mounted;
        }
        ++result.orders;
        result.succeeded += clean && model.Complete(mounted) ? 1 : 0;
    }
    return result;
}

std::vector<SolverPiece> PuzzleSolver::PiecesOf(const Puzzle& puzzle) {
    using pw::engine::core::Transform;
    using pw::engine::math::Quaternion;
    using pw::engine::math::Vector3;
    const Transform& root = puzzle.transform();
    Quaternion rootInverse = Quaternion::Inverse(root.rotation());
    // A transform's pose in the puzzle's frame (the puzzle and the pieces keep unit scale).
    auto inPuzzle = [&](const Transform& t) {
        return SolverPose{root.InverseTransformPoint(t.position()), rootInverse * t.rotation()};
    };
    std::vector<SolverPiece> out;
    for (const auto& ref : puzzle.puzzlePieces) {
        const PuzzlePiece* p = ref.get();
        // Empty entries are skipped, so an index in the result, and in the solver's moves, can
        // differ from the one in puzzlePieces.
        if (!p) continue;
        SolverPiece s{p->gameObject().Name(), p->pieceID, p->targetPuzzlePieceID, p->isStable,
                      p->canSnapEvenTargetIsSnapped};
        // The stored default pose is filled in by Initialize, so a piece without it is read where
        // it stands. Others use the stored pose, as they may be mounted or in flight now.
        if (p->isStable || !p->IsInitialized()) {
            s.defaultPose = inPuzzle(p->transform());
        } else {
            SolverPose parent = p->_defaultParent ? inPuzzle(*p->_defaultParent) : SolverPose{};
            s.defaultPose =
                parent * SolverPose{p->_defaultLocalPosition, Quaternion::Euler(p->_defaultLocalRotation)};
        }
        s.targetLocalPose = {p->_targetLocalPosition, Quaternion::Euler(p->_targetLocalRotation)};
        // Poses carry no scale, so the piece's own scale is worked into the shapes here.
        Vector3 scale = p->transform().localScale();
        for (const auto* c : p->gameObject().GetComponents<pw::engine::physics::Collider>()) {
            // Only enabled triggers count; a piece left without shapes touches nothing in the
            // model.
            if (!c->enabled() || !c->isTrigger) continue;
            pw::engine::physics::WorldShape shape;
            shape.center = Vector3::Scale(c->center, scale);
            if (const auto* sphere = dynamic_cast<const pw::engine::physics::SphereCollider*>(c)) {
                shape.sphere = true;
                // A sphere stays a sphere and takes the largest scale: radius 0.5 under scale (1,
                // 2, -3) becomes 1.5. The absolute values keep a mirrored piece from getting a
                // negative size.
                shape.radius =
                    sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            } else if (const auto* box = dynamic_cast<const pw::engine::physics::BoxCollider*>(c)) {
                Vector3 size = Vector3::Scale(box->size, scale);
                shape.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f,
                                     std::fabs(size.z) * 0.5f};
            } else {
                continue;
            }
            s.shapes.push_back(shape);
        }
        out.push_back(std::move(s));
    }
    return out;
}
