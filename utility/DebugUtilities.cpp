/*
 * Builds circles, arrows and boxes out of single line segments and leaves it to a callback where
 * the segments go. The Shapes functions hold the geometry and call the given Line for each
 * segment. Debug wraps the renderer's debug lines in such a callback, while Gizmo wraps one
 * process-wide sink that SetLineSink replaces. A change to a shape therefore shows in both forms.
 */
#include "utility/DebugUtilities.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/DebugLines.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers {

using namespace pw::engine;

namespace Shapes {

void Circle(const Line& line, Vector3 center, Vector3 normal, float radius, int segmentCount) {
    // The cross product of near-parallel vectors is close to zero and has no usable direction, so
    // a unit normal close to up or down takes the right axis as reference instead.
    const Vector3 reference =
        std::fabs(Vector3::Dot(normal, Vector3::up())) >= 0.95f ? Vector3::right() : Vector3::up();
    const Vector3 u = Vector3::Cross(normal, reference).Normalized();
    const Vector3 v = Vector3::Cross(normal, u).Normalized();
    if (segmentCount <= 0) return;
    // This is the point at theta 0, where sine is 0 and cosine 1; the last step reaches a full
    // turn and closes the ring. With 4 segments the points lie at 90, 180, 270 and 360 degrees.
    Vector3 previous = center + v * radius;
    for (int i = 1; i <= segmentCount; ++i) {
        const float theta = static_cast<float>(i) / static_cast<float>(segmentCount) * 2.0f * math::kPi;
        const Vector3 point = center + (u * std::sin(theta) + v * std::cos(theta)) * radius;
        line(previous, point);
        previous = point;
    }
}

void ArrowTip(const Line& line, Vector3 bottomPoint, Vector3 direction, float width, float length) {
    core::Camera* cam = core::Camera::main();
    if (!cam) return;
    // Perpendicular to both the direction and the view axis, so the base spreads across the
    // screen. The direction is not normalized here and its length scales the head; Arrow passes a
    // unit vector.
    const Vector3 side = Vector3::Cross(direction, cam->transform().forward()).Normalized();
    const float half = width * 0.5f;
    const Vector3 tip = bottomPoint + direction * length;
    const Vector3 left = bottomPoint + side * half;
    const Vector3 right = bottomPoint - side * half;
    line(tip, right);
    line(right, left);
    line(left, tip);
}

void Arrow(const Line& line, Vector3 pivot, Vector3 direction, float length, float tipSize) {
    if (length < tipSize) {
        core::Log::Error("Gizmo Helper DrawArrow : Tip size can't be smaller than length!");
        return;
    }
    const Vector3 d = direction.Normalized();
    // The head takes the last tipSize of the length: with length 5 and tipSize 1 the shaft runs 4
    // units and the head fills the fifth. Without a main camera only the shaft appears.
    const Vector3 bottom = pivot + d * (length - tipSize);
    line(pivot, bottom);
    ArrowTip(line, bottom, d, tipSize, tipSize);
}

void BoxEdges(const Line& line, const Bounds& bounds) {
    const Vector3 mn = bounds.min(), mx = bounds.max();
    // Both rings list their corners in the same order, so top[i] sits straight above bottom[i] and
    // the third loop can join them by index. The modulo joins corner 3 back to corner 0.
    const Vector3 top[4] = {{mn.x, mx.y, mx.z}, {mx.x, mx.y, mx.z}, {mx.x, mx.y, mn.z}, {mn.x, mx.y, mn.z}};
    const Vector3 bottom[4] = {
        {mn.x, mn.y, mx.z}, {mx.x, mn.y, mx.z}, {mx.x, mn.y, mn.z}, {mn.x, mn.y, mn.z}};
    for (int i = 0; i < 4; ++i) line(top[i], top[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) line(bottom[i], bottom[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) line(top[i], bottom[i]);
}

}  // namespace Shapes

namespace Debug {

namespace {
Shapes::Line DebugLine(Color color, float duration) {
    return [color, duration](Vector3 a, Vector3 b) { render::DebugLines::Add(a, b, color, duration); };
}
}  // namespace

void DrawCircle(Vector3 center, Vector3 normal, float radius, Color color, float duration, int segmentCount) {
    Shapes::Circle(DebugLine(color, duration), center, normal, radius, segmentCount);
}
void DrawArrowTip(Vector3 bottomPoint, Vector3 direction, float width, float length, Color color,
                  float duration) {
    Shapes::ArrowTip(DebugLine(color, duration), bottomPoint, direction, width, length);
}
void DrawArrow(Vector3 pivot, Vector3 direction, float length, float tipSize, Color color, float duration) {
    Shapes::Arrow(DebugLine(color, duration), pivot, direction, length, tipSize);
}
void DrawBounds(const Bounds& bounds, Color color, float duration) {
    Shapes::BoxEdges(DebugLine(color, duration), bounds);
}

}  // namespace Debug

namespace Gizmo {

namespace {
LineSink& Sink() {
    static LineSink sink;
    return sink;
}
Shapes::Line GizmoLine() {
    return [](Vector3 a, Vector3 b) {
        // The sink is looked up for each line, and an unset one drops the line, because calling an
        // empty std::function would throw.
        if (Sink()) Sink()(a, b);
    };
}
}  // namespace

void SetLineSink(LineSink sink) {
    Sink() = std::move(sink);
}
void DrawLine(Vector3 from, Vector3 to) {
    GizmoLine()(from, to);
}
void DrawCircle(Vector3 center, Vector3 normal, float radius, int segmentCount) {
    Shapes::Circle(GizmoLine(), center, normal, radius, segmentCount);
}
void DrawArrowTip(Vector3 bottomPoint, Vector3 direction, float width, float length) {
    Shapes::ArrowTip(GizmoLine(), bottomPoint, direction, width, length);
}
void DrawArrow(Vector3 pivot, Vector3 direction, float length, float tipSize) {
    Shapes::Arrow(GizmoLine(), pivot, direction, length, tipSize);
}
void DrawText(Vector3, const char*) {}
void DrawText(Vector3, const char*, Color) {}
void DrawText(Vector3, const char*, Color, int) {}

}  // namespace Gizmo

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers
