/*
 * Builds the engine's simple shapes as meshes and keeps them for sharing. Get resolves a shape's
 * segment count, turns the result into a text key and either returns the cached mesh or has Build
 * make it. The builders push positions, normals and UVs, mostly through the Lathe, Cap and
 * GridIndices helpers, then end in Done, which orients the triangles by their normals. So helpers
 * may emit indices in either winding, but a wrong normal turns its triangles round. The cache is
 * the one piece of state kept between calls.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/math/Mathf.h"

namespace pw::engine::render {

using math::kPi;

void MeshShape::Reflect(core::Fields<MeshShape>& f) {
    f.Field("shape", &MeshShape::shape)
        .Field("size", &MeshShape::size)
        .Field("radius", &MeshShape::radius)
        .Field("segments", &MeshShape::segments);
}

// Cache key of the shape. Numbers keep five significant digits, so sizes 1 and 1.000001 give the
// same key and share one mesh. A new field that changes the geometry has to be added here, or
// different shapes would get the same mesh.
std::string MeshShape::Key() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d:%.5g,%.5g,%.5g:%.5g:%d", static_cast<int>(shape), size.x, size.y,
                  size.z, radius, segments);
    return buf;
}

namespace {

// Makes every triangle clockwise as seen from the side its vertex normals point to.
void FixWinding(Mesh& m, size_t firstIndex = 0) {
    for (size_t i = firstIndex; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // The summed normals stand for the outward side. Swapping two corners reverses the
        // triangle; one with zero area gives a dot product of 0 and stays as it is.
        if (Vector3::Dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A grid of (cols+1) x (rows+1) vertices already pushed from `base`; emits its quads.
void GridIndices(Mesh& m, uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With 4 columns and base 0, row 1, column 2 gives i0 = 7, i1 = 8, i2 = 12 and i3 =
            // 13: a row is cols + 1 vertices long.
            uint32_t i0 = base + static_cast<uint32_t>(r * (cols + 1) + c);
            uint32_t i1 = i0 + 1, i2 = i0 + static_cast<uint32_t>(cols + 1), i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

// Revolves a profile of (radius, height) points with (radial, vertical) normals about the Y axis.
// Where the profile meets the axis (a sphere's poles) each quad has one real triangle; the other,
// of zero area, is left out.
void Lathe(Mesh& m, const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments,
           float vStart = 0, float vEnd = 1) {
    auto base = static_cast<uint32_t>(m.positions.size());
    int rows = static_cast<int>(profile.size()) - 1;
    float widest = 0;
    for (const Vector2& p : profile) widest = std::max(widest, std::fabs(p.x));
    // Relative to the widest radius, because the float cosine at a pole is tiny but not exactly
    // zero. For a widest radius of 0.5 the limit is 0.000005.
    auto onAxis = [&](int r) { return std::fabs(profile[r].x) <= widest * 1e-5f; };
    for (int r = 0; r <= rows; ++r) {
        float v = vStart + (vEnd - vStart) * (rows > 0 ? float(r) / rows : 0.f);
        // The last column repeats the first one's position with u = 1. Without it the final quads
        // would run the texture backwards from nearly 1 to 0. `segments` must be above zero, which
        // the callers ensure by clamping it to at least 3.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / segments;
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            Vector3 n{normals[r].x * ca, normals[r].y, normals[r].x * sa};
            AddVertex(m, p, n.Magnitude() > 1e-6f ? n.Normalized() : Vector3::up(), {float(s) / segments, v});
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < segments; ++c) {
            uint32_t i0 = base + static_cast<uint32_t>(r * (segments + 1) + c);
            uint32_t i1 = i0 + 1, i2 = i0 + static_cast<uint32_t>(segments + 1), i3 = i2 + 1;
            // This triangle has two corners on row r and the next one has two on row r + 1, so
            // each is dropped when its own doubled row collapses onto the axis.
            if (!onAxis(r)) m.indices.insert(m.indices.end(), {i0, i2, i1});
            if (!onAxis(r + 1)) m.indices.insert(m.indices.end(), {i1, i2, i3});
        }
}

// A flat disc as a fan round a centre vertex. It has its own rim vertices because their normals
// point along Y while the side's point outwards, which keeps the edge sharp. Both caps use the
// same index order; FixWinding turns whichever faces the wrong way.
void Cap(Mesh& m, float radius, float y, bool up, int segments) {
    auto centre = static_cast<uint32_t>(m.positions.size());
    Vector3 n = up ? Vector3::up() : Vector3::down();
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / segments;
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Last step of each builder. The winding is settled before Finish, so Finish sees the final index
// order.
std::shared_ptr<Mesh> Done(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    FixWinding(*m);
    m->Finish();
    return m;
}

}  // namespace

namespace Primitives {

// The segment count at full detail, used by BudgetSegments as its upper limit.
int FullSegments(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::RoundedBox:
        case PrimitiveShape::Plane:
            return 4;
        case PrimitiveShape::Capsule:
            return 24;
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
        case PrimitiveShape::Torus:
            return 32;
        case PrimitiveShape::Box:
        case PrimitiveShape::Quad:
            break;
    }
    return 1;
}

namespace {

// Sides of the fewest-sided regular polygon inscribed in a circle of `radius` whose edges stay
// within `tolerance` of it.
float PolygonSides(float radius, float tolerance) {
    // Written as a negation so that a NaN radius also takes this exit.
    if (!(radius > tolerance)) return 3;
    // An edge's middle lies radius * (1 - cos(pi / n)) inside the circle; this solves for n.
    // Radius 0.5 and tolerance 0.005 give pi / acos(0.99) = 22.2, so 23 sides.
    return std::ceil(kPi / std::acos(1 - tolerance / radius));
}

// `sides` rounded up to a multiple of `multiple`, within [least, most].
int Budget(float sides, int multiple, int least, int most) {
    // Capped before the cast: for a huge radius the acos above can reach 0 and the side count
    // infinity, which has no int value. With multiple 4, 23 sides then become 24.
    auto n = static_cast<int>(std::ceil(std::min(sides, float(most))));
    n = (n + multiple - 1) / multiple * multiple;
    return std::clamp(n, least, most);
}

}  // namespace

// Picks the fewest segments that keep the curve within `tolerance` once the mesh is drawn at
// `scale`, never more than FullSegments.
int BudgetSegments(const MeshShape& s, float scale, float tolerance) {
    const int full = FullSegments(s.shape);
    // A mirrored object has a negative scale but needs the same detail. The floor on the tolerance
    // keeps the acos argument in PolygonSides from going above 1.
    scale = std::fabs(scale);
    tolerance = std::max(tolerance, 1e-6f);
    switch (s.shape) {
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
        case PrimitiveShape::Capsule:
            // Multiples of 4 put vertices on both horizontal axes, so the shape keeps its full
            // width there, and divide evenly into the capsule's quarter arcs.
            return Budget(PolygonSides(std::fabs(s.size.x) * 0.5f * scale, tolerance), 4, 8, full);
        case PrimitiveShape::Torus: {
            // As built: the ring takes `segments`, the tube half as many.
            float tube = std::max(0.001f, s.radius);
            // The same clamps as in Torus. For size.x 1, radius 0.1 and tolerance 0.005 the outer
            // circle of 0.5 needs 23 sides and the tube 10, doubled to 20; the larger, 23, rounds
            // up to 24.
            float outer = std::max(tube, s.size.x * 0.5f - tube) + tube;
            float sides =
                std::max(PolygonSides(outer * scale, tolerance), 2 * PolygonSides(tube * scale, tolerance));
            return Budget(sides, 8, 8, full);
        }
        case PrimitiveShape::RoundedBox: {
            // Each half of an edge's quarter arc takes `segments` steps: a circle of 8 x segments sides.
            float half = std::max(0.0f, std::min({s.size.x, s.size.y, s.size.z}) * 0.5f);
            // Limited to half the shortest side, as RoundedBox does. A radius of 0.1 at tolerance
            // 0.005 needs 10 sides; 10 / 8 rounds up to 2 segments.
            float r = std::min(std::max(s.radius, 0.0f), half) * scale;
            if (!(r > 0)) return 1;
            return Budget(PolygonSides(r, tolerance) / 8, 1, 1, full);
        }
        case PrimitiveShape::Box:
        case PrimitiveShape::Plane:
        case PrimitiveShape::Quad:
            break;
    }
    return full;
}

// Zero or negative segments mean "choose by budget"; an explicit count is only capped. A resolved
// shape passes through unchanged, so Build may resolve again what Get has resolved.
MeshShape Resolve(const MeshShape& shape, float scale) {
    MeshShape s = shape;
    if (s.segments <= 0) s.segments = BudgetSegments(s, scale);
    s.segments = std::min(s.segments, kMaxSegments);
    return s;
}

std::shared_ptr<Mesh> Box(Vector3 size) {
    return RoundedBox(size, 0, 1);
}

// Lays a grid on each face of the sharp box, then pulls the points onto the rounded surface. Faces
// don't share vertices, but where two meet on a rounded edge their positions and normals agree, so
// the shading stays smooth.
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(1, segments);
    Vector3 inner = h - Vector3(r, r, r);
    // Coordinates along one face axis of half length `half`: the rounded band at each end is sampled
    // at equal angles (each face carries 45 degrees of an edge's arc).
    auto axis = [&](float half, float in) {
        std::vector<float> t;
        if (r <= 0) return std::vector<float>{-half, half};
        // For half 0.5, inner 0.4, r 0.1 and 2 segments the samples are -0.5, -0.441, -0.4, 0.4,
        // 0.441 and 0.5.
        for (int i = segments; i >= 1; --i) t.push_back(-in - r * std::tan(kPi / 4 * float(i) / segments));
        t.push_back(-in);
        // When the radius uses up the whole half length, both ends of the flat part meet at 0; a
        // second sample there would add a strip of zero-area quads.
        if (in > 1e-6f) t.push_back(in);
        for (int i = 1; i <= segments; ++i) t.push_back(in + r * std::tan(kPi / 4 * float(i) / segments));
        return t;
    };
    // Faces: normal axis, and the two in-plane axes.
    struct Face {
        int n;
        float sign;
        int u;
        int v;
    };
    const Face faces[] = {{0, 1, 2, 1},  {0, -1, 2, 1}, {1, 1, 0, 2},
                          {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 0, 1}};
    for (const Face& f : faces) {
        std::vector<float> tu = axis(h[f.u], inner[f.u]);
        std::vector<float> tv = axis(h[f.v], inner[f.v]);
        auto base = static_cast<uint32_t>(m->positions.size());
        for (size_t j = 0; j < tv.size(); ++j)
            for (size_t i = 0; i < tu.size(); ++i) {
                Vector3 p;
                p[f.n] = f.sign * h[f.n];
                p[f.u] = tu[i];
                p[f.v] = tv[j];
                Vector3 pos = p, nrm;
                nrm[f.n] = f.sign;
                if (r > 0) {
                    // The nearest point of the inner box is the centre of the rounding. On a unit
                    // cube with r = 0.1, (0.5, 0.5, 0) has centre (0.4, 0.4, 0) and moves to about
                    // (0.471, 0.471, 0). On the flat part the point stays put. The offset is never
                    // zero, since its part along the face axis is r.
                    Vector3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                              std::clamp(p.z, -inner.z, inner.z)};
                    Vector3 d = p - c;
                    nrm = d.Normalized();
                    pos = c + nrm * r;
                }
                // Taken from the moved position, so the texture is projected straight onto the
                // face and isn't stretched round the edge.
                Vector2 uv{(pos[f.u] / size[f.u]) + 0.5f, (pos[f.v] / size[f.v]) + 0.5f};
                AddVertex(*m, pos, nrm, uv);
            }
        GridIndices(*m, base, static_cast<int>(tu.size()) - 1, static_cast<int>(tv.size()) - 1);
    }
    return Done(m, r > 0 ? "RoundedBox" : "Box");
}

std::shared_ptr<Mesh> Sphere(float diameter, int segments) {
    auto m = std::make_shared<Mesh>();
    float rad = diameter * 0.5f;
    // Half as many rings as segments makes the steps equal both ways: 32 segments give 16 rings,
    // 11.25 degrees each.
    int rings = std::max(2, segments / 2);
    std::vector<Vector2> prof, nrm;
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * float(i) / rings;
        prof.push_back({rad * std::cos(a), rad * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(*m, prof, nrm, std::max(3, segments));
    return Done(m, "Sphere");
}

std::shared_ptr<Mesh> Cylinder(float diameter, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    float rad = diameter * 0.5f, hh = height * 0.5f;
    segments = std::max(3, segments);
    Lathe(*m, {{rad, -hh}, {rad, hh}}, {{1, 0}, {1, 0}}, segments);
    Cap(*m, rad, hh, true, segments);
    Cap(*m, rad, -hh, false, segments);
    return Done(m, "Cylinder");
}

std::shared_ptr<Mesh> Cone(float diameter, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    float rad = diameter * 0.5f, hh = height * 0.5f;
    segments = std::max(3, segments);
    // At right angles to the slope, which runs (-rad, height) from rim to tip.
    Vector2 n = Vector2{height, rad}.Normalized();
    // The tip is a tiny ring, so each column keeps its own slanted normal there.
    Lathe(*m, {{rad, -hh}, {0.0001f, hh}}, {n, n}, segments);
    Cap(*m, rad, -hh, false, segments);
    return Done(m, "Cone");
}

std::shared_ptr<Mesh> Capsule(float diameter, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    float rad = diameter * 0.5f;
    // Half the straight part. A height below the diameter gives 0, and the result is a sphere of
    // that diameter.
    float half = std::max(0.0f, height * 0.5f - rad);
    int q = std::max(2, segments / 4);
    std::vector<Vector2> prof, nrm;
    for (int i = 0; i <= q; ++i) {
        float a = -kPi / 2 + (kPi / 2) * float(i) / q;
        prof.push_back({rad * std::cos(a), -half + rad * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    // Starts with a second equator row; the quads between the two equators form the straight wall.
    // Diameter 1 and height 2 put them at y = -0.5 and 0.5.
    for (int i = 0; i <= q; ++i) {
        float a = (kPi / 2) * float(i) / q;
        prof.push_back({rad * std::cos(a), half + rad * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(*m, prof, nrm, std::max(3, segments));
    return Done(m, "Capsule");
}

std::shared_ptr<Mesh> Torus(float outerDiameter, float tubeRadius, int segments) {
    auto m = std::make_shared<Mesh>();
    float tube = std::max(0.001f, tubeRadius);
    // Radius of the tube's centre line, at least the tube's own radius so that the tube never
    // crosses the axis. Outer diameter 1 and tube 0.1 give 0.4.
    float ring = std::max(tube, outerDiameter * 0.5f - tube);
    segments = std::max(3, segments);
    int sides = std::max(3, segments / 2);
    std::vector<Vector2> prof, nrm;
    // The profile closes on itself: its last point repeats the first so that v can run to 1.
    for (int i = 0; i <= sides; ++i) {
        float a = 2 * kPi * float(i) / sides;
        prof.push_back({ring + tube * std::cos(a), tube * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(*m, prof, nrm, segments);
    return Done(m, "Torus");
}

// Centred on the origin at y = 0 and facing up; n subdivisions give n x n quads.
std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(1, subdivisions);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / n, v = float(j) / n;
            AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    GridIndices(*m, 0, n, n);
    return Done(m, "Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i)
            AddVertex(*m, {(float(i) - 0.5f) * width, (float(j) - 0.5f) * height, 0}, Vector3::back(),
                      {float(i), float(j)});
    GridIndices(*m, 0, 1, 1);
    return Done(m, "Quad");
}

// Each shape reads only the sizes it needs: round ones take size.x as the diameter, a plane takes
// x and z, a quad x and y.
std::shared_ptr<Mesh> Build(const MeshShape& shape) {
    const MeshShape s = Resolve(shape);
    switch (s.shape) {
        case PrimitiveShape::Box:
            return Box(s.size);
        case PrimitiveShape::RoundedBox:
            return RoundedBox(s.size, s.radius, s.segments);
        case PrimitiveShape::Sphere:
            return Sphere(s.size.x, s.segments);
        case PrimitiveShape::Cylinder:
            return Cylinder(s.size.x, s.size.y, s.segments);
        case PrimitiveShape::Cone:
            return Cone(s.size.x, s.size.y, s.segments);
        case PrimitiveShape::Capsule:
            return Capsule(s.size.x, s.size.y, s.segments);
        case PrimitiveShape::Torus:
            return Torus(s.size.x, s.radius, s.segments);
        case PrimitiveShape::Plane:
            return Plane(s.size.x, s.size.z, s.segments);
        case PrimitiveShape::Quad:
            return Quad(s.size.x, s.size.y);
    }
    // Reached only by a value outside the enumeration, which becomes a box.
    return Box(s.size);
}

namespace {
std::map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}
}  // namespace

// The returned mesh is shared: a change made to it shows for every holder of the same shape.
std::shared_ptr<Mesh> Get(const MeshShape& shape) {
    auto& c = Cache();
    // Resolved before the key is made, so a shape with 0 segments and one naming the count it
    // resolves to find the same entry.
    const MeshShape resolved = Resolve(shape);
    std::string key = resolved.Key();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    auto mesh = Build(resolved);
    c[key] = mesh;
    return mesh;
}

// Drops only the cache's own references: meshes still held elsewhere live on, and the next Get for
// such a shape builds a separate one.
void ClearCache() {
    Cache().clear();
}

}  // namespace Primitives
}  // namespace pw::engine::render
