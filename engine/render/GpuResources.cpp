/*
 * Creates, refreshes and deletes the GL objects behind shaders, meshes, render targets, streamed
 * geometry and UI textures. Each object stores the value g_epoch had when its names were made; on
 * a mismatch the names are dropped without a delete, since the same numbers may belong to other
 * objects in the new context. Mesh and texture copies hang on the source's rendererData and are
 * uploaded again when its version differs, while targets are rebuilt by Ensure. NewGlEpoch has to
 * run for a new context before objects are made in it.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace pw::engine::render {

namespace {
uint64_t g_epoch = 0;
}

// The first call returns 1, so an object still holding the default epoch 0 never matches a started
// context.
uint64_t NewGlEpoch() {
    return ++g_epoch;
}
uint64_t GlEpoch() {
    return g_epoch;
}

Program::~Program() {
    if (id_ && epoch_ == g_epoch) glDeleteProgram(id_);
}

// Compiles both stages, then links. On failure it returns false with the driver's log in error; on
// success error is left untouched.
bool Program::Build(const std::string& name, const char* vertex, const char* fragment, std::string& error) {
    auto compile = [&](GLenum type, const char* src) -> GLuint {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        GLint ok = 0;
        glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(sh, sizeof log, nullptr, log);
            error = "shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    ") does not compile: " + log;
            glDeleteShader(sh);
            return 0;
        }
        return sh;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    epoch_ = g_epoch;
    // Linking assigns uniform locations, so any cached from an earlier build could point at the
    // wrong uniform.
    locations_.clear();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are attached, so GL only marks them here and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = "shader '" + name + "' does not link: " + log;
        return false;
    }
    return true;
}

// Asks GL once per name and caches the answer, even the -1 for a uniform the program lacks. The
// glUniform calls ignore -1, so setting such a uniform does nothing.
GLint Program::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    locations_[name] = loc;
    return loc;
}

// Mesh vertex: position 3, normal 3, uv 2, colour 4, outline normal 3.
constexpr int kMeshFloats = 15;

GpuMesh::~GpuMesh() {
    if (epoch != g_epoch) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

// The vertex array remembers its index buffer, so none is bound here and the null is an offset
// into it. The vertex array stays bound afterwards.
void GpuMesh::Draw() const {
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

// A copy with the current epoch and version is returned as is; one with another version keeps its
// GL names and gets new data; a missing one or one from another epoch is replaced. The mesh holds
// the result through rendererData, so callers must not delete it. Code that edits a mesh must
// change its version, or the old upload stays in use.
GpuMesh* GpuMesh::For(const Mesh& mesh) {
    auto* g = static_cast<GpuMesh*>(mesh.rendererData.get());
    if (g && g->epoch == g_epoch && g->version == mesh.version) return g;
    if (!g || g->epoch != g_epoch) {
        if (g && g->epoch != g_epoch) g->vao = g->vbo = g->ibo = 0;
        auto fresh = std::make_shared<GpuMesh>();
        fresh->epoch = g_epoch;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        mesh.rendererData = fresh;
        g = fresh.get();
    }
    std::vector<float> data;
    size_t n = mesh.positions.size();
    data.reserve(n * kMeshFloats);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = mesh.positions[i];
        // Attribute arrays may be shorter than positions: with 4 positions and 2 colours, vertices
        // 2 and 3 come out white. A missing outline normal takes the vertex's own normal.
        Vector3 nm = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        Vector3 on = i < mesh.outlineNormals.size() ? mesh.outlineNormals[i] : nm;
        data.insert(data.end(),
                    {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y, c.r, c.g, c.b, c.a, on.x, on.y, on.z});
    }
    // Bound first because it records the index buffer and the attribute pointers set below; each
    // pointer also captures the current GL_ARRAY_BUFFER.
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kMeshFloats * sizeof(float);
    auto attrib = [&](GLuint loc, int size, int offsetFloats) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(
            loc, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(offsetFloats * sizeof(float))));
    };
    // Arguments are location, component count and offset in floats, in the order of the insert
    // above. Offsets are running sums: 3, 3+3=6, 6+2=8, 8+4=12, and 12+3 gives kMeshFloats. Colour
    // thus starts at byte 32 of a 60-byte vertex.
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 2, 6);
    attrib(3, 4, 8);
    attrib(4, 3, 12);
    // Unbinding keeps a later index buffer bind from replacing the one recorded in this vertex
    // array.
    glBindVertexArray(0);
    g->indexCount = static_cast<GLsizei>(mesh.indices.size());
    g->version = mesh.version;
    return g;
}

RenderTarget::~RenderTarget() {
    Release();
}

// Leaves samples and epoch as they were; the zeroed resolveFbo is what makes the next Ensure
// rebuild, even for the same size.
void RenderTarget::Release() {
    if (epoch == g_epoch) {  // names of a context that is gone are only forgotten
        if (drawFbo && drawFbo != resolveFbo) glDeleteFramebuffers(1, &drawFbo);
        if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
        if (colorMs) glDeleteRenderbuffers(1, &colorMs);
        if (depthMs) glDeleteRenderbuffers(1, &depthMs);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (colorTex) glDeleteTextures(1, &colorTex);
    }
    drawFbo = resolveFbo = colorMs = depthMs = colorTex = depth = 0;
    width = height = 0;
}

// Returns early when size and samples already match. A rebuild ends with framebuffer 0 bound while
// the early return changes no binding, so callers must bind drawFbo themselves.
void RenderTarget::Ensure(int w, int h, int wantSamples) {
    if (epoch != g_epoch) {
        drawFbo = resolveFbo = colorMs = depthMs = colorTex = depth = 0;
        width = height = 0;
        epoch = g_epoch;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison: a request for 8 where GL allows 4 is stored as 4, and the
    // next request for 8 matches instead of rebuilding.
    int samplesWanted = std::clamp(wantSamples, 0, static_cast<int>(maxSamples));
    if (w == width && h == height && samplesWanted == samples && resolveFbo) return;
    Release();
    width = w;
    height = h;
    samples = samplesWanted;
    glGenTextures(1, &colorTex);
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    // Above one sample, drawing goes to renderbuffers that cannot be sampled as textures, so
    // Resolve must copy the colour over. With 0 or 1, drawing goes straight into colorTex, and
    // depth is attached to resolveFbo, still bound from above.
    if (samples > 1) {
        glGenRenderbuffers(1, &colorMs);
        glBindRenderbuffer(GL_RENDERBUFFER, colorMs);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depthMs);
        glBindRenderbuffer(GL_RENDERBUFFER, depthMs);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorMs);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthMs);
    } else {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        drawFbo = resolveFbo;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        core::Log::Error("The frame target framebuffer is incomplete.");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Call after drawing and before sampling colorTex. Only colour is copied, and the two rectangles
// are equal because a multisample resolve may not scale.
void RenderTarget::Resolve() {
    if (drawFbo == resolveFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // The scissor rectangle would clip the blit. The test stays off afterwards, so later code that
    // needs it must enable it again.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (epoch != g_epoch) return;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
}

// A want of 1 accepts any existing map: with one of 2048, Ensure(1) keeps it and Ensure(1024)
// rebuilds. With none, Ensure(1) makes a 1x1 texture.
void ShadowMap::Ensure(int want) {
    if (epoch != g_epoch) {
        fbo = texture = 0;
        size = 0;
        epoch = g_epoch;
    }
    if (texture && (want == size || (want == 1 && size > 0))) return;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    size = want;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of "reference <= stored depth" instead of the depth itself,
    // as GLSL shadow samplers require.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    // No colour is attached, so colour output is switched off. This is state of the framebuffer
    // object, so setting it once is enough.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

DynamicBuffer::~DynamicBuffer() {
    if (epoch_ != g_epoch) return;
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Call before any draw or upload. The flag fixes the vertex layout: DrawSprites needs true,
// UploadUi needs false.
void DynamicBuffer::Init(bool sprites) {
    sprites_ = sprites;
    epoch_ = g_epoch;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    InitLayout();
}

void DynamicBuffer::InitLayout() {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (sprites_) {
        const GLsizei stride = sizeof(SpriteVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    } else {
        const GLsizei stride = sizeof(ui::UIVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ui::UIVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ui::UIVertex, uv)));
        glEnableVertexAttribArray(2);
        // UI colours are bytes and normalised, so 255 reaches the shader as 1.0; sprite colours
        // are floats and pass unchanged.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ui::UIVertex, color)));
    }
    glBindVertexArray(0);
}

// Replaces the whole contents of both buffers, then draws. The layout recorded by InitLayout
// refers to the buffer names, so new data needs no new attribute setup.
void DynamicBuffer::DrawSprites(const std::vector<SpriteVertex>& verts, const std::vector<uint32_t>& idx) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
}

// Uploads without drawing and leaves the vertex array bound for the caller's draw calls; BindUi
// binds it again if something else was bound in between.
void DynamicBuffer::UploadUi(const ui::UIVertex* verts, size_t count, const uint32_t* idx,
                             size_t indexCount) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ui::UIVertex)), verts,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), idx,
                 GL_STREAM_DRAW);
}

namespace {
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t epoch = 0;
    ~GpuTexture() {
        if (id && epoch == g_epoch) glDeleteTextures(1, &id);
    }
};
}  // namespace

// Selects the unit before any bind, since texture binds and uploads act on the active unit, and
// ends with unit 0 active whatever unit was asked for.
void BindUiTexture(const ui::Texture& t, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    auto* g = static_cast<GpuTexture*>(t.rendererData.get());
    if (!g || g->epoch != g_epoch) {
        auto fresh = std::make_shared<GpuTexture>();
        fresh->epoch = g_epoch;
        glGenTextures(1, &fresh->id);
        t.rendererData = fresh;
        g = fresh.get();
    }
    glBindTexture(GL_TEXTURE_2D, g->id);
    // Runs before the version and size checks so that they see the texture as this call leaves it.
    t.EnsurePixels();
    if (g->version != t.version) {
        g->version = t.version;
        GLint filter = t.filter == ui::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = t.wrap == ui::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // RGBA takes 4 bytes a pixel, so a 2x2 texture needs 16. With fewer, or an empty size, one
        // white texel is uploaded and stays until the version changes, as the version is already
        // stored.
        if (t.width > 0 && t.height > 0 && t.pixels.size() >= static_cast<size_t>(t.width) * t.height * 4)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels.data());
        else {
            const uint8_t white[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace pw::engine::render
