// Materials: a shader name and named properties (colours, floats, vectors, textures). The lit
// shader reads "_Color" (or "_MainColor"), "_EmissionColor", "_OutlineWidth", "_OutlineColor",
// "_Glossiness", "_RimPower" and "_MainTex"; gradient skyboxes read "_TopColor", "_HorizonColor",
// "_BottomColor" and "_Exponent"; particles and trails read "_Color" and "_MainTex".
//
// MaterialRef is how data names a material: {"asset": "Materials/Red"} shares the one material of
// that asset file with every other user (assets/Materials/Red.json holds the same fields minus
// "asset"), while {"shader": "Lit", "color": "#FF8800", "floats": {"_OutlineWidth": 0.01}} makes a
// material of its own. Copies of a MaterialRef share its material.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace pw::engine::ui {
class Texture;
}

namespace pw::engine::render {

using math::Color;
using math::Vector4;

enum class RenderQueue { Opaque = 2000, Transparent = 3000 };
enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string name;
    std::string shader = "Lit";  // "Lit", "Unlit", "Skybox/Gradient", "Particles", "Trail"
    BlendMode blend = BlendMode::Opaque;
    int renderQueue = -1;  // -1: from the blend mode (opaque 2000, blended 3000)

    bool HasProperty(const std::string& prop) const;
    Color GetColor(const std::string& prop) const;  // white when missing
    Color GetColor(const std::string& prop, Color fallback) const;
    float GetFloat(const std::string& prop, float fallback = 0) const;
    Vector4 GetVector(const std::string& prop, Vector4 fallback = {}) const;
    std::shared_ptr<ui::Texture> GetTexture(const std::string& prop) const;
    void SetColor(const std::string& prop, Color c);
    void SetFloat(const std::string& prop, float v);
    void SetVector(const std::string& prop, Vector4 v);
    void SetTexture(const std::string& prop, std::shared_ptr<ui::Texture> texture);

    // "_Color", falling back on "_MainColor", the main colour of most materials.
    Color color() const;
    void SetMainColor(Color c);
    int EffectiveQueue() const;

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

    // A copy with the same shader and properties (a renderer's own instance).
    std::shared_ptr<Material> Clone() const;
    uint64_t version() const { return version_; }

    // Shared material of an asset file (cached per path); null (error logged) when it cannot be read.
    static std::shared_ptr<Material> Load(const std::string& assetPath);
    static void ClearCache();

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<ui::Texture>> textures_;
    uint64_t version_ = 1;
};

struct MaterialRef {
    std::string asset;
    std::string shader = "Lit";
    std::string blend = "opaque";  // "opaque", "alpha", "additive"
    std::optional<Color> color;    // "_Color"
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::string> textures;  // property -> sprite name or asset path

    static void Reflect(core::Fields<MaterialRef>& f);

    MaterialRef() = default;
    MaterialRef(std::shared_ptr<Material> m) : material_(std::move(m)) {}

    // The material this names, made (or loaded) on first use; null only when the asset is broken.
    const std::shared_ptr<Material>& get() const;
    void Set(std::shared_ptr<Material> m) { material_ = std::move(m); }
    explicit operator bool() const { return get() != nullptr; }
    Material* operator->() const { return get().get(); }

    // Builds a material from the inline fields (what get() does when no asset is named).
    std::shared_ptr<Material> Build() const;

private:
    mutable std::shared_ptr<Material> material_;
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::BlendMode, {"Opaque", 0}, {"Alpha", 1}, {"Additive", 2})
