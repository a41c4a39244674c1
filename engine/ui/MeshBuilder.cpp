/*
 * Gathers quads and convex polygons into textured triangle runs, kept in the order they were
 * added. Both adding methods get their target from Run, which extends the last run or opens
 * another, so a texture that comes back after a different one starts a second run. Clear moves the
 * runs to a spare list that Run draws from.
 */
#include "engine/ui/MeshBuilder.h"

namespace pw::engine::ui {

void MeshBuilder::Clear() {
    for (MeshRun& r : runs) {
        r.vertices.clear();
        r.indices.clear();
        // The emptied vectors keep their capacity, so a reused run can fill again without
        // allocating.
        spare_.push_back(std::move(r));
    }
    runs.clear();
}

MeshRun& MeshBuilder::Run(const Texture* texture) {
    if (runs.empty() || runs.back().texture != texture) {
        if (spare_.empty()) {
            runs.push_back(MeshRun{texture, {}, {}});
        } else {
            runs.push_back(std::move(spare_.back()));
            spare_.pop_back();
            runs.back().texture = texture;
        }
    }
    return runs.back();
}

void MeshBuilder::AddQuad(const Texture* texture, math::Vector2 min, math::Vector2 max, math::Vector2 uvMin,
                          math::Vector2 uvMax, math::Color color) {
    MeshRun& r = Run(texture);
    // Indices count from the start of the run: a second quad has b = 4 and adds 4, 5, 6, 6, 7, 4.
    const auto b = static_cast<uint32_t>(r.vertices.size());
    r.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
    r.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    r.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
    r.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    r.indices.insert(r.indices.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
}

void MeshBuilder::AddFan(const Texture* texture, const std::vector<MeshVertex>& polygon) {
    // Returning before Run avoids opening an empty run.
    if (polygon.size() < 3) return;
    MeshRun& r = Run(texture);
    const auto b = static_cast<uint32_t>(r.vertices.size());
    r.vertices.insert(r.vertices.end(), polygon.begin(), polygon.end());
    // Five points give (0,1,2), (0,2,3) and (0,3,4), each shifted by b.
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) r.indices.insert(r.indices.end(), {b, b + i, b + i + 1});
}

size_t MeshBuilder::VertexCount() const {
    size_t n = 0;
    for (const auto& r : runs) n += r.vertices.size();
    return n;
}

}  // namespace pw::engine::ui
