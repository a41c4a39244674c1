// Screen-space motion of every pixel, for motion blur. A full-screen pass projects each pixel's
// world point (from the scene depth) with last frame's camera, which is the whole motion of what
// stands still; the meshes whose world matrix changed since last frame are then drawn over it
// with both frames' matrices, each only where it is the surface the scene shows. Velocities are in
// pixels, scaled by the shutter, clamped to twice the tile size and packed into RGBA8 (colour-
// renderable on every GLES 3.0 and WebGL2 target). Two passes keep the longest velocity of each
// tile and one the longest of each tile's 3x3 neighbourhood, so a blur can reach past the outline
// of what moves. Nothing here runs while motion blur is off, nor in a frame in which nothing moved.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"

namespace pw::engine::render {

class MeshRenderer;

// A mesh the main camera drew opaque this frame.
struct DrawnMesh {
    MeshRenderer* renderer = nullptr;
    GpuMesh* mesh = nullptr;
};

class MotionVectors {
public:
    struct Frame {
        int width = 0, height = 0;
        GLuint depthTexture = 0;  // the scene depth, single-sampled
        math::Matrix4x4 viewProj, previousViewProj;
        float nearClip = 0.3f, farClip = 1000.0f;
        bool orthographic = false;
        float shutter = 0.75f;  // shutter angle / 360
    };

    MotionVectors() = default;
    MotionVectors(const MotionVectors&) = delete;
    MotionVectors& operator=(const MotionVectors&) = delete;
    ~MotionVectors();

    // Draws the velocity and neighbour-max textures for this frame; false (and nothing drawn) when
    // neither the camera nor any drawn mesh moved since last frame, or a shader does not build
    // (logged once). Adds the meshes it drew to `meshDraws` and its passes to `passes`. Each drawn
    // mesh's world matrix is kept for the next frame.
    bool Draw(const Frame& frame, const std::vector<DrawnMesh>& drawn, int& meshDraws, int& passes);

    GLuint velocity() const { return velocity_.texture; }
    GLuint neighborMax() const { return neighborMax_.texture; }
    int tileSize() const { return tile_; }
    // The longest velocity in pixels: twice the tile size.
    float maxBlur() const { return 2.0f * static_cast<float>(tile_); }

private:
    struct Moving {
        GpuMesh* mesh;
        math::Matrix4x4 previous, model;
    };
    struct Target {
        GLuint texture = 0, fbo = 0;
        int width = 0, height = 0;
    };
    bool Build();
    void Ensure(int width, int height);
    void Release();
    static void Make(Target& t, int width, int height);
    void Pass(Program& program, GLuint source, const Target& into);

    Program cameraMotion_, objectMotion_, tileMax_, neighborMaxProgram_;
    bool built_ = false, broken_ = false;
    uint64_t epoch_ = 0;
    uint64_t frame_ = 0;
    int width_ = 0, height_ = 0, tile_ = 0;
    Target velocity_, tileRows_, tiles_, neighborMax_;
    std::vector<Moving> moving_;
    GLuint vao_ = 0;
};

}  // namespace pw::engine::render
