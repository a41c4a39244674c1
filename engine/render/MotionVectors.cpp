/*
 * Renders per-pixel velocity for motion blur and reduces it to the longest velocity around each
 * tile. Draw first compares matrices on the CPU and leaves early when nothing moved; otherwise it
 * fills the velocity texture from the camera's motion, draws the moving meshes over it, then
 * shrinks it tile by tile. Each pass reads what the one before wrote, so their order is fixed. All
 * GL objects belong to one context, tracked by an epoch number, and are made on demand.
 */
#include "engine/render/MotionVectors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessShaders.h"

namespace pw::engine::render {

MotionVectors::~MotionVectors() {
    // GL names mean something only in the context that made them. After a context change the same
    // numbers may belong to other objects, so nothing is deleted then.
    if (epoch_ == GlEpoch()) Release();
}

void MotionVectors::Release() {
    for (Target* t : {&velocity_, &tileRows_, &tiles_, &neighborMax_}) {
        if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
        if (t->texture) glDeleteTextures(1, &t->texture);
        *t = {};
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    // A zero size makes the next Ensure create everything again.
    width_ = height_ = 0;
}

void MotionVectors::Make(Target& t, int width, int height) {
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Packed values: never filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
}

void MotionVectors::Ensure(int width, int height) {
    if (width == width_ && height == height_ && velocity_.fbo) return;
    Release();
    width_ = width;
    height_ = height;
    // A tile is 3% of the picture's height: the longest blur is 6% of it.
    tile_ = std::max(4, static_cast<int>(std::lround(height * 0.03)));
    // Rounds up so that a partial tile at the edge still gets a texel. At 1920x1080 the tile is 32
    // pixels, which gives 60 by 34 tiles and a longest blur of 64 pixels.
    int tilesX = (width + tile_ - 1) / tile_, tilesY = (height + tile_ - 1) / tile_;
    Make(velocity_, width, height);
    // Only the width is reduced here; the height shrinks in the second tile pass.
    Make(tileRows_, tilesX, height);
    Make(tiles_, tilesX, tilesY);
    Make(neighborMax_, tilesX, tilesY);
    glGenVertexArrays(1, &vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool MotionVectors::Build() {
    if (epoch_ != GlEpoch()) {
        // A new context: the names of the old one are gone.
        velocity_ = tileRows_ = tiles_ = neighborMax_ = {};
        vao_ = 0;
        width_ = height_ = 0;
        // Clearing both flags lets the shaders build again in the new context, even if they failed
        // in the old one.
        built_ = broken_ = false;
        epoch_ = GlEpoch();
    }
    // A failure is remembered as well as a success, so a broken shader is not compiled and logged
    // again every frame.
    if (built_ || broken_) return built_;
    std::string error;
    built_ =
        cameraMotion_.Build("motion vectors (camera)", postshaders::kVertex, postshaders::kCameraMotion,
                            error) &&
        objectMotion_.Build("motion vectors (meshes)", postshaders::kObjectMotionVertex,
                            postshaders::kObjectMotion, error) &&
        tileMax_.Build("motion vectors (tile max)", postshaders::kVertex, postshaders::kTileMax, error) &&
        neighborMaxProgram_.Build("motion vectors (neighbour max)", postshaders::kVertex,
                                  postshaders::kNeighborMax, error);
    if (!built_) {
        broken_ = true;
        core::Log::Error("Motion blur stays off: " + error);
    }
    return built_;
}

// Expects the program to be in use and the depth texture to be on unit 1 already; it touches only
// unit 0. The vertex array has no attributes set, so the three vertices carry no data of their
// own.
void MotionVectors::Pass(Program& program, GLuint source, const Target& into) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    glViewport(0, 0, into.width, into.height);
    program.SetInt("_MainTex", 0);
    program.SetInt("_CameraDepthTexture", 1);
    program.SetFloat("uMaxBlur", maxBlur());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool MotionVectors::Draw(const Frame& f, const std::vector<DrawnMesh>& drawn, int& meshDraws, int& passes) {
    if (!Build()) return false;
    ++frame_;
    // Each drawn mesh's matrices of last frame and this one; the ones that differ moved.
    moving_.clear();
    // Runs before the early return below, so matrices are stored in still frames too and the next
    // frame has something to compare with.
    for (const DrawnMesh& d : drawn) {
        MeshRenderer& r = *d.renderer;
        const math::Matrix4x4& model = r.transform().LocalToWorld();
        // A stored matrix counts only if it dates from the frame just before. A renderer last
        // drawn in frame 7 is known in frame 8, but in frame 10 it starts from its current matrix
        // and leaves no streak from its old place.
        bool known = r.motionFrame + 1 == frame_;
        math::Matrix4x4 previous = known ? r.motionMatrix : model;
        r.motionMatrix = model;
        r.motionFrame = frame_;
        if (previous.m != model.m) moving_.push_back({d.mesh, previous, model});
    }
    const bool cameraMoved = f.viewProj.m != f.previousViewProj.m;
    if (!cameraMoved && moving_.empty()) return false;  // nothing to blur this frame

    // Must come before the uniforms, because maxBlur() depends on the tile size set here, and
    // before the depth texture is bound, because creating targets binds textures too.
    Ensure(f.width, f.height);
    math::Vector2 texel{1.0f / static_cast<float>(f.width), 1.0f / static_cast<float>(f.height)};
    auto depthUniforms = [&](Program& p) {
        p.SetVec2("uTexel", texel);
        p.SetFloat("uNear", f.nearClip);
        p.SetFloat("uFar", f.farClip);
        p.SetFloat("uOrtho", f.orthographic ? 1.0f : 0.0f);
        p.SetFloat("uShutter", f.shutter);
        p.SetFloat("uMaxBlur", maxBlur());
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.depthTexture);

    if (cameraMoved) {
        cameraMotion_.Use();
        depthUniforms(cameraMotion_);
        cameraMotion_.SetMat4("uInvViewProj", f.viewProj.Inverse());
        cameraMotion_.SetMat4("uPrevViewProj", f.previousViewProj);
        Pass(cameraMotion_, 0, velocity_);
        ++passes;
    } else {
        // A still camera: what stands still does not move on screen (the packed zero velocity).
        glBindFramebuffer(GL_FRAMEBUFFER, velocity_.fbo);
        glViewport(0, 0, velocity_.width, velocity_.height);
        glClearColor(127.0f / 255.0f, 128.0f / 255.0f, 127.0f / 255.0f, 128.0f / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Draws into the velocity target that either branch above left bound. The depth sampler is set
    // by hand because these draws do not go through Pass.
    if (!moving_.empty()) {
        objectMotion_.Use();
        depthUniforms(objectMotion_);
        objectMotion_.SetInt("_CameraDepthTexture", 1);
        objectMotion_.SetMat4("uViewProj", f.viewProj);
        objectMotion_.SetMat4("uPrevViewProj", f.previousViewProj);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        for (const Moving& m : moving_) {
            objectMotion_.SetMat4("uModel", m.model);
            objectMotion_.SetMat4("uPrevModel", m.previous);
            m.mesh->Draw();
            ++meshDraws;
        }
        glDisable(GL_CULL_FACE);
    }

    // The maximum is taken along one axis at a time: at 1920x1080 the first pass turns 32 columns
    // into one (60x1080), the second 32 rows into one (60x34).
    tileMax_.Use();
    tileMax_.SetInt("uTile", tile_);
    // glUniform2i writes to the program in use, so Use() has to come first.
    glUniform2i(tileMax_.Location("uStep"), 1, 0);
    Pass(tileMax_, velocity_.texture, tileRows_);
    glUniform2i(tileMax_.Location("uStep"), 0, 1);
    Pass(tileMax_, tileRows_.texture, tiles_);
    neighborMaxProgram_.Use();
    Pass(neighborMaxProgram_, tiles_.texture, neighborMax_);
    passes += 3;
    glBindVertexArray(0);
    return true;
}

}  // namespace pw::engine::render
