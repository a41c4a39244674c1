/*
 * Takes the UI's draw list for a frame and replays it in order through OpenGL. Init must succeed
 * first; then each frame Build fetches the list and notes the objects the UI draws itself, and
 * Draw consumes it, filtering the indices, uploading once and walking the commands. Triangle
 * commands use one of two programs according to the texture's alpha, while custom commands borrow
 * the lit and sprite programs from the context. These kinds of drawing, and the backdrop blur
 * among them, need different GL state, so each puts back what the next UI command relies on.
 */
#include "engine/render/UIPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessStack.h"
#include "engine/render/Shaders.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace pw::engine::render {

using math::Matrix4x4;

bool UIPass::Init(std::string& error) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error) ||
        !premultiplied_.Build("ui premultiplied", shaders::kUiVertex, shaders::kUiPremultipliedFragment,
                              error))
        return false;
    buffer_.Init(false);
    // The filter names the same two components that Draw handles for custom commands; a further
    // kind of custom drawing needs a change in both places.
    ui::UISystem::SetCustomDrawFilter([](const core::GameObject& go) {
        return go.GetComponent<MeshRenderer>() != nullptr || go.GetComponent<ParticleSystem>() != nullptr;
    });
    return true;
}

void UIPass::Build(int width, int height) {
    const ui::UIDrawList& list = ui::UISystem::BuildDrawList(width, height);
    // Only the address is kept, so the UI system's list has to stay alive and unchanged until Draw
    // has run.
    list_ = &list;
    customObjects_.clear();
    for (const ui::UIDrawCommand& c : list.commands)
        if (c.kind == ui::UIDrawKind::Custom && c.object) customObjects_.insert(c.object);
}

namespace {

void StraightBlend(bool premultiplied) {
    if (premultiplied)
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Scissor(bool clipped, const math::Rect& r) {
    if (!clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    int x = static_cast<int>(std::floor(r.x)), y = static_cast<int>(std::floor(r.y));
    // Rounding outwards keeps partly covered pixels: x 10.4 with width 5.2 becomes 10 to 16, so w
    // is 6. The floor at 0 is needed because glScissor rejects negative sizes.
    int w = std::max(0, static_cast<int>(std::ceil(r.x + r.width)) - x);
    int h = std::max(0, static_cast<int>(std::ceil(r.y + r.height)) - y);
    glScissor(x, y, w, h);
}

}  // namespace

int UIPass::Draw(int width, int height, const Context& ctx, int& drawCalls) {
    PostProcessStack& post = PostProcessStack::Shared();
    const ui::UIDrawList* built = static_cast<const ui::UIDrawList*>(list_);
    // A list is drawn once: another Draw without a Build takes the empty path below, which still
    // runs a waiting blur.
    list_ = nullptr;
    if (!built || built->commands.empty()) {
        if (post.BackdropWaitsForUi()) post.ApplyBackdrop(ctx.frameFbo, width, height, drawCalls);
        return 0;
    }
    const ui::UIDrawList& list = *built;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Triangles whose corners are all fully transparent leave the frame as it is (a hidden panel's
    // full-screen image): they are not drawn.
    indices_.clear();
    ranges_.clear();
    for (const ui::UIDrawCommand& c : list.commands) {
        const auto start = static_cast<uint32_t>(indices_.size());
        if (c.kind == ui::UIDrawKind::Triangles)
            for (uint32_t i = c.indexStart; i + 3 <= c.indexStart + c.indexCount; i += 3) {
                const uint32_t* t = &list.indices[i];
                // The alphas are combined bitwise, so the result is zero only when all three are
                // zero; a triangle with one visible corner is kept whole.
                if (list.vertices[t[0]].color.a | list.vertices[t[1]].color.a | list.vertices[t[2]].color.a)
                    indices_.insert(indices_.end(), t, t + 3);
            }
        // Custom commands get a range as well, an empty one, so that ranges_ and the commands
        // share the same index.
        ranges_.push_back({start, static_cast<uint32_t>(indices_.size()) - start});
    }
    if (!indices_.empty())
        buffer_.UploadUi(list.vertices.data(), list.vertices.size(), indices_.data(), indices_.size());
    Matrix4x4 pixelsToNdc;
    // Maps pixels to clip space: at width 1920, x = 480 becomes 480 * 2 / 1920 - 1 = -0.5. Depth
    // goes from 0..1 to -1..1 in the same way.
    pixelsToNdc.at(0, 0) = 2.0f / static_cast<float>(width);
    pixelsToNdc.at(1, 1) = 2.0f / static_cast<float>(height);
    pixelsToNdc.at(2, 2) = 2.0f;
    pixelsToNdc.at(0, 3) = -1.0f;
    pixelsToNdc.at(1, 3) = -1.0f;
    pixelsToNdc.at(2, 3) = -1.0f;
    Program* uiBound = nullptr;  // the UI program in use
    bool blurPending = post.BackdropWaitsForUi();
    auto blur = [&] {
        blurPending = false;
        // The last command's clip would otherwise still be in force and confine the blur to its
        // rectangle.
        glDisable(GL_SCISSOR_TEST);
        post.ApplyBackdrop(ctx.frameFbo, width, height, drawCalls);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The blur may have bound another program, so the next triangle command has to bind its
        // own again.
        uiBound = nullptr;
    };
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const ui::UIDrawCommand& c = list.commands[ci];
        const Range drawn = ranges_[ci];
        // This comes before the skip below, so even a command that draws nothing can set off the
        // blur at its sorting order.
        if (blurPending && c.sortingOrder >= post.backdropSortingOrder()) blur();
        if (c.kind == ui::UIDrawKind::Triangles && (!c.texture || drawn.count == 0)) continue;
        Scissor(c.clipped, c.clipRect);
        if (c.kind == ui::UIDrawKind::Triangles) {
            Program& p = c.texture->premultiplied ? premultiplied_ : program_;
            if (uiBound != &p) {
                p.Use();
                p.SetVec2("uScreen", {static_cast<float>(width), static_cast<float>(height)});
                p.SetInt("uTex", 0);
                buffer_.BindUi();
                uiBound = &p;
            }
            BindUiTexture(*c.texture, 0);
            StraightBlend(c.texture->premultiplied);
            buffer_.BindUi();
            // The offset is in bytes: a range starting at index 30 begins at byte 120.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(drawn.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(drawn.start) * sizeof(uint32_t)));
            ++drawCalls;
            continue;
        }
        // Custom: the object's own meshes and particles, in this place of the order.
        if (!c.object) continue;
        // Custom drawing switches programs and buffers, so the cached UI program no longer holds.
        uiBound = nullptr;
        Matrix4x4 viewProj = pixelsToNdc * c.worldToScreen;
        // Without a camera the eye is put far out on negative z over the middle of the screen,
        // which makes the view directions nearly parallel.
        math::Vector3 camPos = c.camera ? c.camera->transform().position()
                                        : math::Vector3{width * 0.5f, height * 0.5f, -100000.0f};
        if (auto* r = c.object->GetComponent<MeshRenderer>(); r && r->IsActiveAndEnabled()) {
            MeshFilter* f = r->filter();
            Material* m = r->drawnMaterial();
            if (f && f->mesh() && m) {
                glClear(GL_DEPTH_BUFFER_BIT);
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
                glFrontFace(GL_CW);
                glCullFace(GL_BACK);
                glDisable(GL_BLEND);
                Program& p = *ctx.lit;
                p.Use();
                const Matrix4x4& model = r->transform().LocalToWorld();
                // Normals need the inverse transpose to stay perpendicular under uneven scale: a
                // scale of 2 along x becomes 0.5 here. The nine values are then listed column by
                // column, as GL expects.
                Matrix4x4 inv = model.Inverse().Transpose();
                std::array<float, 9> nm{inv.at(0, 0), inv.at(1, 0), inv.at(2, 0), inv.at(0, 1), inv.at(1, 1),
                                        inv.at(2, 1), inv.at(0, 2), inv.at(1, 2), inv.at(2, 2)};
                p.SetMat4("uViewProj", viewProj);
                p.SetMat4("uModel", model);
                p.SetMat3("uNormalMatrix", nm);
                p.SetVec3("uCameraPos", camPos);
                math::Color col = m->color();
                col.a *= c.alpha;
                p.SetColor("uColor", col);
                math::Color e = m->GetColor("_EmissionColor", math::Color::black());
                p.SetVec3("uEmission", {e.r, e.g, e.b});
                // Uniforms keep their values between uses of a program, so fog, shadows and
                // texturing are switched off explicitly; otherwise values from an earlier use of
                // the lit program would carry over.
                p.SetInt("uFogMode", 0);
                p.SetInt("uShadowOn", 0);
                p.SetInt("uHasTex", 0);
                p.SetFloat("uUnlit", m->shader == "Unlit" ? 1.0f : 0.0f);
                GpuMesh::For(*f->mesh())->Draw();
                ++drawCalls;
                // Back to the state set before the loop, which the particles below and later UI
                // commands rely on.
                glDisable(GL_CULL_FACE);
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
            }
        }
        if (auto* ps = c.object->GetComponent<ParticleSystem>();
            ps && ps->IsActiveAndEnabled() && ps->particleCount()) {
            std::vector<SpriteVertex> verts;
            std::vector<uint32_t> idx;
            const Matrix4x4& w = ps->transform().LocalToWorld();
            // The particles are spread along the object's own axes rather than the camera's, so
            // they turn with the object. Normalizing takes its scale out of these two vectors.
            math::Vector3 right = w.MultiplyVector({1, 0, 0}).Normalized();
            math::Vector3 up = w.MultiplyVector({0, 1, 0}).Normalized();
            ps->BuildVertices(right, up, camPos, verts, idx);
            // The tint uniform is white, so the command's alpha has to go into the vertices.
            for (auto& v : verts) v.color.a *= c.alpha;
            Program& p = *ctx.sprite;
            p.Use();
            p.SetMat4("uViewProj", viewProj);
            p.SetColor("uTint", math::Color::white());
            const Material* m = ps->materialRef.get().get();
            auto tex = m ? m->GetTexture("_MainTex") : nullptr;
            p.SetInt("uHasTex", tex ? 1 : 0);
            p.SetInt("uRound", 1);
            p.SetInt("uMainTex", 0);
            if (tex) BindUiTexture(*tex, 0);
            // A missing material takes the additive branch too. The blend function can be left
            // changed, because triangle commands set their own before drawing.
            if (m && m->blend == BlendMode::Alpha)
                StraightBlend(false);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            ctx.sprites->DrawSprites(verts, idx);
            ++drawCalls;
        }
    }
    // No command reached the blur's sorting order, so it runs over the finished UI.
    if (blurPending) blur();
    // Depth testing and culling stay off on return, so 3D drawing that follows has to enable them
    // itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return static_cast<int>(list.commands.size());
}

void UIPass::DrawVertices(const std::vector<ui::UIVertex>& verts, const std::vector<uint32_t>& idx, int width,
                          int height) {
    if (idx.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    StraightBlend(false);
    program_.Use();
    program_.SetVec2("uScreen", {static_cast<float>(width), static_cast<float>(height)});
    program_.SetInt("uTex", 0);
    // The UI shader samples a texture, and plain white lets the vertex colours through unchanged.
    BindUiTexture(*ui::Texture::White(), 0);
    // This replaces the contents of the buffer Draw also uses, which works because Draw uploads
    // its own data again on each call that has indices.
    buffer_.UploadUi(verts.data(), verts.size(), idx.data(), idx.size());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
}

}  // namespace pw::engine::render
