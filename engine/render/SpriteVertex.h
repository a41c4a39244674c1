// The vertex of camera-facing geometry built on the CPU each frame (particles, trails).
#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace pw::engine::render {

struct SpriteVertex {
    math::Vector3 position;
    math::Vector2 uv;
    math::Color color;
};

}  // namespace pw::engine::render
