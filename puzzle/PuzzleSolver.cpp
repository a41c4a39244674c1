#include "puzzle/PuzzleSolver.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

namespace {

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
        auto [it, fresh] = firstWithId.emplace(pieces[i].pieceID, i);
        if (!fresh)
            faults.push_back("pieces '" + pieces[it->second].name + "' and '" + pieces[i].name +
                             "' share the id " + std::to_string(pieces[i].pieceID));
    }
    for (size_t i = 0; i < n; ++i) {
        const SolverPiece& p = pieces[i];
        int t = g.target[i];
        if (t < 0) {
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
    for (size_t start = 0; start < n; ++start) {
        if (mark[start]) continue;
        std::vector<int> walk;
        int i = static_cast<int>(start);
        while (i >= 0 && g.movable[i] && mark[i] == 0) {
            mark[i] = 1;
            walk.push_back(i);
            i = g.target[i];
        }
        if (i >= 0 && g.movable[i] && mark[i] == 1 && g.target[i] != i) {
            std::string text = "pieces ";
            auto from = std::find(walk.begin(), walk.end(), i);
            for (auto it = from; it != walk.end(); ++it) text += "'" + pieces[*it].name + "' -> ";
            faults.push_back(text + "'" + pieces[i].name + "' target each other in a cycle");
        }
        for (int w : walk) mark[w] = 2;
    }
}

class Search {
public:
    Search(const Graph& g, int maxStates, const std::vector<bool>& mounted)
        : g_(g), maxStates_(maxStates), mounted_(g.pieces.size(), false) {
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
    bool TargetMounted(int i) const {
        int t = g_.target[i];
        return t >= 0 && g_.movable[t] && mounted_[t];
    }
    bool Complete() const {
        for (size_t p = 0; p < g_.pieces.size(); ++p)
            for (int q : g_.wanted[p])
                if (!g_.movable[q] || !mounted_[q]) return false;
        return true;
    }
    bool Visit(std::vector<SolverMove>& moves) {
        if (states_ >= maxStates_ || moves.size() > 4 * g_.pieces.size()) return false;
        ++states_;
        if (!seen_.insert(mounted_).second) return false;
        for (int pass = 0; pass < 2; ++pass) {
            bool mount = pass == 0;
            for (int i : order_) {
                if (mounted_[i] == mount) continue;
                if (TargetMounted(i) && !g_.pieces[i].canSnapEvenTargetIsSnapped) continue;
                mounted_[i] = mount;
                moves.push_back({i, mount});
                if (mount && Complete()) return true;
                if (Visit(moves)) return true;
                moves.pop_back();
                mounted_[i] = !mount;
            }
        }
        return false;
    }

    const Graph& g_;
    int maxStates_;
    std::vector<bool> mounted_;
    std::vector<int> order_;
    std::unordered_set<std::vector<bool>> seen_;
    int states_ = 0;
};

}  // namespace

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
    if (!result.faults.empty()) return result;
    if (std::none_of(g.movable.begin(), g.movable.end(), [](bool m) { return m; })) {
        result.faults.push_back("no piece can be mounted, so the puzzle can never be solved");
        return result;
    }
    Search search(g, maxStates, mounted);
    result.solvable = search.Run(result.moves);
    result.statesSearched = search.states();
    if (!result.solvable) {
        result.moves.clear();
        result.faults.push_back(search.gaveUp()
                                    ? "no tap order found within " + std::to_string(maxStates) + " states"
                                    : "no tap order mounts every piece");
    }
    return result;
}
