// What the post-processing stack draws: the settings of its built-in effects (colour grading,
// ambient occlusion, depth of field, motion blur, vignette), the base of effects added from outside
// the engine (each with its own renderer and shader), and the profile that a volume carries.
// Every effect has an `enabled` switch; a disabled effect costs nothing at draw time.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace pw::engine::render {

struct ColorGradingSettings {
    bool enabled = false;
    math::Color colorFilter = math::Color::white();  // multiplies the picture
    float hueShift = 0;                              // degrees, -180..180
    float saturation = 0;                            // -100 (grey) .. 100
    float brightness = 0;                            // -100 .. 100
    float contrast = 0;                              // -100 .. 100
};

struct AmbientOcclusionSettings {
    bool enabled = false;
    float intensity = 0;   // 0..4
    float radius = 0.25f;  // world units
    math::Color color = math::Color::black();
};

struct DepthOfFieldSettings {
    bool enabled = false;
    float focusDistance = 10;  // world units to the sharp plane
    float aperture = 5.6f;     // f-number: lower blurs more
    float focalLength = 50;    // millimetres: longer blurs more
    float maxBlurPixels = 16;  // at 1080 pixels of height
};

struct MotionBlurSettings {
    bool enabled = false;
    float shutterAngle = 270;  // degrees: 360 blurs over the whole frame's movement
    int sampleCount = 10;
};

struct VignetteSettings {
    bool enabled = false;
    math::Color color = math::Color::black();
    math::Vector2 center{0.5f, 0.5f};
    float intensity = 0;      // 0..1
    float smoothness = 0.2f;  // 0.01..1
};

class PostProcessRenderContext;

// Draws one effect added from outside the engine.
class PostProcessEffectRenderer {
public:
    virtual ~PostProcessEffectRenderer() = default;
    // Reads context.source() and writes context.destination().
    virtual void Render(PostProcessRenderContext& context) = 0;
};

enum class PostProcessEvent { BeforeStack, AfterStack };

// An effect added from outside the engine: its settings, where it runs and what draws it.
class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    bool enabled = false;
    virtual bool IsEnabledAndSupported(const PostProcessRenderContext& context) const {
        (void)context;
        return enabled;
    }
    virtual PostProcessEvent injectionPoint() const { return PostProcessEvent::BeforeStack; }
    // The renderer, made once per profile entry and kept.
    virtual std::unique_ptr<PostProcessEffectRenderer> CreateRenderer() const = 0;
};

// The effect menu: custom effects register a name ("Maker/Effect") and a factory.
struct PostProcessEffectInfo {
    std::string menuName;
    bool allowInSceneView = true;
    std::function<std::shared_ptr<PostProcessEffectSettings>()> create;
};
void RegisterPostProcessEffect(PostProcessEffectInfo info);
const PostProcessEffectInfo* FindPostProcessEffect(const std::string& menuName);

class PostProcessProfile {
public:
    ColorGradingSettings colorGrading;
    AmbientOcclusionSettings ambientOcclusion;
    DepthOfFieldSettings depthOfField;
    MotionBlurSettings motionBlur;
    VignetteSettings vignette;
    std::vector<std::shared_ptr<PostProcessEffectSettings>> customEffects;

    template <class T>
    T* GetSetting() const {
        for (const auto& e : customEffects)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    template <class T>
    T* AddSettings() {
        if (T* t = GetSetting<T>()) return t;
        customEffects.push_back(std::make_shared<T>());
        return static_cast<T*>(customEffects.back().get());
    }
    // Any built-in or custom effect switched on.
    bool AnyEnabled() const;
};

}  // namespace pw::engine::render
