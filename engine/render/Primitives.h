// Primitive meshes built in code, so level objects can be made of parts described in data. Every
// mesh is centred on its origin, has outward normals and UVs, and faces wound so that triangles
// seen from outside are clockwise on screen. Primitives::Get caches meshes by their description, so
// equal shapes share one mesh.
// Triangle budget: a curved shape whose `segments` is 0 gets as many as keep every polygon edge
// within kCurveTolerance of the true curve at its world size, so small parts get coarse meshes and
// large ones keep the detail they need (never more than the shape's full count).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/render/Mesh.h"

namespace pw::engine::render {

enum class PrimitiveShape { Box, RoundedBox, Sphere, Cylinder, Cone, Capsule, Torus, Plane, Quad };

// A primitive as data ({"shape":"roundedBox","size":[1,0.5,1],"radius":0.1}). `size` is the
// bounding size (a sphere uses size.x as its diameter; a torus size.x as its outer diameter and
// `radius` as the tube radius); `segments` sets the smoothness of curved parts: segments around a
// sphere, cylinder, cone, capsule or torus ring (a torus tube takes half), steps per half edge arc
// of a rounded box, subdivisions of a plane.
struct MeshShape {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size{1, 1, 1};
    float radius = 0.1f;
    int segments = 0;  // 0: from the triangle budget for its size

    static void Reflect(core::Fields<MeshShape>& f);
    bool operator==(const MeshShape&) const = default;
    std::string Key() const;
};

namespace Primitives {

// Largest distance, in world units, between a curve and the polygon that stands for it: half a pixel
// on a screen 1920 pixels tall with a 50 degree field of view, 8 units away.
constexpr float kCurveTolerance = 0.002f;
// The most segments a shape is built with, whatever it asks for (a mesh of 512 x 256 quads).
constexpr int kMaxSegments = 512;

// The segments a shape gets at full detail (its count when the budget does not limit it).
int FullSegments(PrimitiveShape shape);
// The fewest segments that keep the shape's curves within `tolerance` when drawn `scale` times its
// size: rounded up to a multiple of 4 (8 for a torus) so the mesh keeps its exact bounds, at least
// 8 (1 for a rounded box), at most FullSegments. Shapes without curves get FullSegments.
int BudgetSegments(const MeshShape& shape, float scale = 1, float tolerance = kCurveTolerance);
// The shape with its segments settled: its own when set (at most kMaxSegments), else the budget at
// `scale`.
MeshShape Resolve(const MeshShape& shape, float scale = 1);

std::shared_ptr<Mesh> Box(Vector3 size);
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 4);
std::shared_ptr<Mesh> Sphere(float diameter, int segments = 24);
std::shared_ptr<Mesh> Cylinder(float diameter, float height, int segments = 32);
std::shared_ptr<Mesh> Cone(float diameter, float height, int segments = 32);
std::shared_ptr<Mesh> Capsule(float diameter, float height, int segments = 24);
std::shared_ptr<Mesh> Torus(float outerDiameter, float tubeRadius, int segments = 32);
std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 4);  // facing +Y
std::shared_ptr<Mesh> Quad(float width, float height);                        // facing -Z

// Segments 0 take the budget at the shape's own size.
std::shared_ptr<Mesh> Build(const MeshShape& shape);
// Cached by the resolved shape's description; built on first use.
std::shared_ptr<Mesh> Get(const MeshShape& shape);
void ClearCache();

}  // namespace Primitives
}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::PrimitiveShape, {"box", 0}, {"roundedBox", 1}, {"sphere", 2},
              {"cylinder", 3}, {"cone", 4}, {"capsule", 5}, {"torus", 6}, {"plane", 7}, {"quad", 8})
