// The outline effect of the recording tool: a post-processing effect that finds edges in the picture
// with a Sobel operator, sampled at `sobelResolution` times the screen size, and draws them in
// `outlineColor`. Registered with the stack as "Tandrel/SobelOutline", drawn before the built-in
// effects.
#pragma once
#include "engine/math/Color.h"
#include "engine/render/PostProcessProfile.h"

namespace Tandrel::Creative::VideoRecording {

class SobelOutline : public pw::engine::render::PostProcessEffectSettings {
public:
    static constexpr const char* MenuName = "Tandrel/SobelOutline";
    static constexpr const char* ShaderName = "Tandrel/PostProcess/SobelOutline";

    // Resolution for outline, lower values will create thicker outlines. (0..3)
    float sobelResolution = 0.6f;
    // Color for outlines at sobel effect.
    pw::engine::math::Color outlineColor = pw::engine::math::Color::black();

    bool IsEnabledAndSupported(const pw::engine::render::PostProcessRenderContext& context) const override;
    pw::engine::render::PostProcessEvent injectionPoint() const override {
        return pw::engine::render::PostProcessEvent::BeforeStack;
    }
    std::unique_ptr<pw::engine::render::PostProcessEffectRenderer> CreateRenderer() const override;

    // Adds the effect and its shader to the stack (idempotent).
    static void Register();
};

class SobelOutlineRenderer : public pw::engine::render::PostProcessEffectRenderer {
public:
    explicit SobelOutlineRenderer(const SobelOutline& settings) : settings_(settings) {}
    void Render(pw::engine::render::PostProcessRenderContext& context) override;

private:
    const SobelOutline& settings_;
};

}  // namespace Tandrel::Creative::VideoRecording
