// Debug and gizmo drawing helpers: circles, arrow heads, arrows and box edges made of lines.
// Debug lines go to the renderer's debug lines (colour and lifetime, drawn in debug runs); gizmo
// lines are editor-only, so they go to the gizmo sink, which nothing but tools set.
#pragma once
#include <functional>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Tandrel::Utility::GenericUtilities::TandrelHelpers {

using pw::engine::math::Bounds;
using pw::engine::math::Color;
using pw::engine::math::Vector3;

namespace Debug {
void DrawCircle(Vector3 center, Vector3 normal, float radius, Color color, float duration, int segmentCount);
// A triangular head facing the main camera; nothing without one.
void DrawArrowTip(Vector3 bottomPoint, Vector3 direction, float width, float length, Color color,
                  float duration);
// Shaft and head; length below tipSize logs an error and draws nothing.
void DrawArrow(Vector3 pivot, Vector3 direction, float length, float tipSize, Color color, float duration);
// The twelve edges of a box.
void DrawBounds(const Bounds& bounds, Color color, float duration);
}  // namespace Debug

namespace Gizmo {
using LineSink = std::function<void(Vector3 from, Vector3 to)>;
// Where gizmo lines go; none by default (there is no editor to show them).
void SetLineSink(LineSink sink);
void DrawLine(Vector3 from, Vector3 to);

void DrawCircle(Vector3 center, Vector3 normal, float radius, int segmentCount);
void DrawArrowTip(Vector3 bottomPoint, Vector3 direction, float width, float length);
void DrawArrow(Vector3 pivot, Vector3 direction, float length, float tipSize);
// Text labels exist only in the editor: these draw nothing.
void DrawText(Vector3 position, const char* text);
void DrawText(Vector3 position, const char* text, Color color);
void DrawText(Vector3 position, const char* text, Color color, int size);
}  // namespace Gizmo

namespace Shapes {
// The line-making steps shared by the debug and gizmo forms.
using Line = std::function<void(Vector3 from, Vector3 to)>;
void Circle(const Line& line, Vector3 center, Vector3 normal, float radius, int segmentCount);
void ArrowTip(const Line& line, Vector3 bottomPoint, Vector3 direction, float width, float length);
void Arrow(const Line& line, Vector3 pivot, Vector3 direction, float length, float tipSize);
void BoxEdges(const Line& line, const Bounds& bounds);
}  // namespace Shapes

}  // namespace Tandrel::Utility::GenericUtilities::TandrelHelpers
