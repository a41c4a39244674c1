/*
 * Rewrites a mesh in place so that shifted, tinted copies of a run's triangles come before the
 * originals. Shadow and Outline share AddCopies and differ in the offsets they hand it.
 */
#include "engine/ui/MeshEffect.h"

namespace pw::engine::ui {

void Shadow::Reflect(core::Fields<Shadow>& f) {
    f.Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void Outline::Reflect(core::Fields<Outline>& f) { f.Base<Shadow>(); }

void Shadow::AddCopies(MeshBuilder& mesh, const math::Vector2* offsets, int count) const {
    for (MeshRun& run : mesh.runs) {
        // Copied out because the run's own vectors are cleared and refilled below.
        const std::vector<MeshVertex> original = run.vertices;
        const std::vector<uint32_t> originalIdx = run.indices;
        const auto n = static_cast<uint32_t>(original.size());
        run.vertices.clear();
        run.indices.clear();
        // The extra pass, k == count, writes the originals unchanged; coming last in the run, they
        // draw over the copies.
        for (int k = 0; k <= count; ++k) {
            const bool copy = k < count;
            for (const MeshVertex& v : original) {
                MeshVertex c = v;
                if (copy) {
                    c.position += offsets[k];
                    c.color = effectColor;
                    if (useGraphicAlpha) c.color.a *= v.color.a;
                }
                run.vertices.push_back(c);
            }
            // With 4 vertices and 4 offsets, the originals end up at indices shifted by 16.
            for (uint32_t i : originalIdx) run.indices.push_back(i + n * static_cast<uint32_t>(k));
        }
    }
}

void Shadow::ModifyMesh(MeshBuilder& mesh) const { AddCopies(mesh, &effectDistance, 1); }

void Outline::ModifyMesh(MeshBuilder& mesh) const {
    const math::Vector2 d = effectDistance;
    const math::Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(mesh, offsets, 4);
}

}  // namespace pw::engine::ui
