/*
 * Stores named shader properties and turns material descriptions from data into Material objects.
 * A MaterialRef resolves on first use: a named asset goes through Load and its cache per path, so
 * its users share one object, while inline fields go through Build. The property setters raise a
 * version number, by which a holder can tell that values changed.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace pw::engine::render {

bool Material::HasProperty(const std::string& p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || textures_.count(p);
}
Color Material::GetColor(const std::string& p) const {
    return GetColor(p, Color::white());
}
Color Material::GetColor(const std::string& p, Color fallback) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? fallback : it->second;
}
float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? fallback : it->second;
}
Vector4 Material::GetVector(const std::string& p, Vector4 fallback) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? fallback : it->second;
}
std::shared_ptr<ui::Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetColor(const std::string& p, Color c) {
    colors_[p] = c;
    // Rises on each set, even to an equal value. Direct writes to shader, blend or renderQueue do
    // not touch it.
    ++version_;
}
void Material::SetFloat(const std::string& p, float v) {
    floats_[p] = v;
    ++version_;
}
void Material::SetVector(const std::string& p, Vector4 v) {
    vectors_[p] = v;
    ++version_;
}
void Material::SetTexture(const std::string& p, std::shared_ptr<ui::Texture> t) {
    textures_[p] = std::move(t);
    ++version_;
}

Color Material::color() const {
    auto it = colors_.find("_Color");
    if (it != colors_.end()) return it->second;
    return GetColor("_MainColor", Color::white());
}

// Writes the property that color() reads: "_MainColor" only when it exists without "_Color", which
// would otherwise win.
void Material::SetMainColor(Color c) {
    if (!colors_.count("_Color") && colors_.count("_MainColor"))
        SetColor("_MainColor", c);
    else
        SetColor("_Color", c);
}

int Material::EffectiveQueue() const {
    // Zero counts as an explicit queue; only negative values defer to the blend mode, so -1 with
    // Alpha gives 3000.
    if (renderQueue >= 0) return renderQueue;
    return blend == BlendMode::Opaque ? static_cast<int>(RenderQueue::Opaque)
                                      : static_cast<int>(RenderQueue::Transparent);
}

// Property values are copied but textures stay shared. A clone of "Red" is named "Red (Instance)",
// and the version carries over.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name.empty() ? "Instance" : name + " (Instance)";
    return m;
}

namespace {
std::map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}
BlendMode BlendFromName(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "alpha" || s == "transparent") return BlendMode::Alpha;
    if (s == "additive") return BlendMode::Additive;
    if (s != "opaque" && !s.empty()) core::Log::Error("Unknown blend mode '" + s + "'; using opaque.");
    return BlendMode::Opaque;
}
}  // namespace

// Only successes are cached, so a path that failed is read again on the next call. The path also
// becomes the material's name.
std::shared_ptr<Material> Material::Load(const std::string& path) {
    auto& c = Cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    auto j = core::Assets::LoadJson(path);
    if (!j) return nullptr;
    MaterialRef description;
    json::ReadContext ctx;
    ctx.file = path + ".json";
    json::ReadInto(description, *j, ctx);
    if (!description.asset.empty()) {
        ctx.Error("a material asset cannot name another asset");
        description.asset.clear();
    }
    auto m = description.Build();
    m->name = path;
    c[path] = m;
    return m;
}

void Material::ClearCache() {
    // Materials still held elsewhere live on; a later Load of the same path makes a separate
    // object.
    Cache().clear();
}

void MaterialRef::Reflect(core::Fields<MaterialRef>& f) {
    f.Field("asset", &MaterialRef::asset)
        .Field("shader", &MaterialRef::shader)
        .Field("blend", &MaterialRef::blend)
        .Field("color", &MaterialRef::color)
        .Field("floats", &MaterialRef::floats)
        .Field("colors", &MaterialRef::colors)
        .Field("vectors", &MaterialRef::vectors)
        .Field("textures", &MaterialRef::textures);
}

std::shared_ptr<Material> MaterialRef::Build() const {
    auto m = std::make_shared<Material>(shader);
    m->blend = BlendFromName(blend);
    for (auto& [k, v] : floats) m->SetFloat(k, v);
    for (auto& [k, v] : colors) m->SetColor(k, v);
    for (auto& [k, v] : vectors) m->SetVector(k, v);
    // Set after the colors map, so it overrides a "_Color" entry there.
    if (color) m->SetColor("_Color", *color);
    for (auto& [k, v] : textures) {
        auto sprite = ui::Sprite::Named(v);
        // An unknown sprite leaves the property unset, so GetTexture returns null for it.
        if (sprite) m->SetTexture(k, sprite->texture);
    }
    return m;
}

const std::shared_ptr<Material>& MaterialRef::get() const {
    // The result is kept, so editing the description fields after the first call has no effect. A
    // failed load stays null and is tried again each time.
    if (!material_) {
        if (!asset.empty())
            material_ = Material::Load(asset);
        else
            material_ = Build();
    }
    return material_;
}

}  // namespace pw::engine::render
