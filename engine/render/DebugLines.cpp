/*
 * Records timed line segments in a static list and turns them into one mesh of thin quads facing
 * the main camera. Add stores the line and, in debug runs, makes sure the service exists. Each
 * service step first erases lines that are both drawn and expired, then Rebuild refills the mesh
 * from the rest and marks them drawn.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace pw::engine::render {

using math::Vector3;

namespace {
constexpr float kWidthPerDistance = 0.002f;  // about two pixels on a full-HD portrait screen
constexpr float kMinWidth = 0.0005f;
}  // namespace

void DebugLines::Add(Vector3 from, Vector3 to, math::Color color, float duration) {
    ++added_;
    lines_.push_back(
        DebugLine{from, to, color, core::Time::timeAsDouble() + std::max(0.0f, duration), false});
    if (!core::Application::isDebugBuild()) return;
    if (core::Engine* e = core::Engine::Current()) e->GetOrAddService<DebugLinesService>();
}

void DebugLines::Clear() {
    lines_.clear();
    added_ = 0;
}

void DebugLinesService::Step(core::Phase) {
    const double now = core::Time::timeAsDouble();
    // Both conditions matter: a line with duration 0 added at time 5.0 expires at 5.0, yet it
    // stays until Rebuild has handled it once, and goes at the first later step with a greater
    // time.
    std::erase_if(DebugLines::lines_, [now](const DebugLine& l) { return l.drawn && now > l.expires; });
    if (!core::Application::isDebugBuild()) {
        if (core::GameObject* go = holder_.get()) go->SetActive(false);
        return;
    }
    Rebuild();
}

void DebugLinesService::Rebuild() {
    core::Engine* engine = core::Engine::Current();
    if (!engine) return;
    // The holder and mesh_ are created together, so mesh_ is set whenever the code below runs.
    if (!holder_) {
        core::GameObject* go = engine->scene().CreateGameObject("DebugLines");
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "DebugLines";
        go->AddComponent<MeshFilter>()->SetMesh(mesh_);
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("Unlit");
        m->name = "DebugLines";
        r->SetSharedMaterial(m);
        r->castShadows = false;
        r->receiveShadows = false;
        holder_ = go;
    }
    Mesh& mesh = *mesh_;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    core::Camera* cam = core::Camera::main();
    const Vector3 eye = cam ? cam->transform().position() : Vector3{};
    const Vector3 viewDir = cam ? cam->transform().forward() : Vector3::forward();
    for (DebugLine& l : DebugLines::lines_) {
        // Set before the skips below, so a line that cannot be shown still expires.
        l.drawn = true;
        const Vector3 d = l.to - l.from;
        if (!cam || d.SqrMagnitude() <= 0) continue;
        const Vector3 mid = (l.from + l.to) * 0.5f;
        // The cross product is perpendicular to both the line and the view ray, which turns the
        // strip towards the camera. Orthographic rays are parallel, so the camera's forward serves
        // for them.
        Vector3 side = Vector3::Cross(d, cam->orthographic ? viewDir : mid - eye);
        // A line seen end-on has no usable side direction to normalise.
        if (side.SqrMagnitude() <= 1e-12f) continue;
        const float dist = cam->orthographic ? cam->orthographicSize : (mid - eye).Magnitude();
        // Width grows with distance to look constant on screen: at distance 10 it is 0.02, or 0.01
        // to each side. Below 0.25 the minimum width takes over.
        side = side.Normalized() * std::max(kMinWidth, dist * kWidthPerDistance) * 0.5f;
        const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        for (Vector3 p : {l.from - side, l.from + side, l.to + side, l.to - side}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(-viewDir);
            mesh.uvs.push_back({0, 0});
            mesh.colors.push_back(l.color);
        }
        // The last six indices repeat the two triangles with reversed winding, so back-face
        // culling cannot hide the strip.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(base + i);
    }
    mesh.RecalculateBounds();
    ++mesh.version;
    holder_->SetActive(!mesh.indices.empty());
}

}  // namespace pw::engine::render
