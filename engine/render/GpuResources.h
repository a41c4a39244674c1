// GPU-side objects of the renderer: shader programs with cached uniform locations, uploaded meshes,
// the multisampled frame target, the shadow map and streaming buffers for CPU-built geometry.
// Objects remember the GL "epoch" (one per InitGl) they were made in, so caches that outlive a
// context re-upload instead of touching names of a context that is gone.
#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteVertex.h"

namespace pw::engine::ui {
class Texture;
struct UIVertex;
}  // namespace pw::engine::ui

namespace pw::engine::render {

uint64_t NewGlEpoch();
uint64_t GlEpoch();

class Program {
public:
    ~Program();
    bool Build(const std::string& name, const char* vertex, const char* fragment, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* name);
    void SetMat4(const char* n, const math::Matrix4x4& m) {
        glUniformMatrix4fv(Location(n), 1, GL_FALSE, m.m.data());
    }
    void SetMat3(const char* n, const std::array<float, 9>& m) {
        glUniformMatrix3fv(Location(n), 1, GL_FALSE, m.data());
    }
    void SetVec2(const char* n, math::Vector2 v) { glUniform2f(Location(n), v.x, v.y); }
    void SetVec3(const char* n, math::Vector3 v) { glUniform3f(Location(n), v.x, v.y, v.z); }
    void SetVec4(const char* n, math::Vector4 v) { glUniform4f(Location(n), v.x, v.y, v.z, v.w); }
    void SetColor(const char* n, math::Color c) { glUniform4f(Location(n), c.r, c.g, c.b, c.a); }
    void SetFloat(const char* n, float v) { glUniform1f(Location(n), v); }
    void SetInt(const char* n, int v) { glUniform1i(Location(n), v); }

private:
    GLuint id_ = 0;
    uint64_t epoch_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    uint64_t epoch = 0;
    ~GpuMesh();
    void Draw() const;
    // The uploaded copy of `mesh` (made or refreshed as needed).
    static GpuMesh* For(const Mesh& mesh);
};

struct RenderTarget {
    int width = 0, height = 0, samples = 0;
    GLuint drawFbo = 0, resolveFbo = 0;
    GLuint colorMs = 0, depthMs = 0, colorTex = 0, depth = 0;
    uint64_t epoch = 0;
    ~RenderTarget();
    void Ensure(int w, int h, int samples);
    void Resolve();
    void Release();
};

struct ShadowMap {
    int size = 0;
    GLuint fbo = 0, texture = 0;
    uint64_t epoch = 0;
    ~ShadowMap();
    void Ensure(int size);
};

// Streams vertices and indices each draw.
class DynamicBuffer {
public:
    ~DynamicBuffer();
    void Init(bool sprites);
    void DrawSprites(const std::vector<SpriteVertex>& verts, const std::vector<uint32_t>& idx);
    void UploadUi(const ui::UIVertex* verts, size_t count, const uint32_t* idx, size_t indexCount);
    void BindUi() const { glBindVertexArray(vao_); }

private:
    void InitLayout();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    bool sprites_ = true;
    uint64_t epoch_ = 0;
};

// Binds the GPU copy of a UI texture to `unit`, uploading it when new or changed.
void BindUiTexture(const ui::Texture& texture, int unit);

}  // namespace pw::engine::render
