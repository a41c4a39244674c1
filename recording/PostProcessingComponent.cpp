/*
 * Builds post-processing for the main camera from the recording settings and restores its objects
 * when they go missing. OnInitialize registers the outline effect, picks a scene layer, has
 * PrepareEnvironment create the volume and the camera's layer component, and then copies the
 * settings into a single profile, effect by effect. LateUpdate calls PrepareEnvironment again if
 * either object is gone. The component holds the profile alongside the volume, which lets the
 * effect values outlast the volume.
 */
#include "recording/PostProcessingComponent.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/Overlay.h"
#include "recording/SobelOutline.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;

int PostProcessingComponent::FindEmptyLayerIndex() const {
    // An unnamed layer counts as free: with 8 and 9 named and 10 unnamed, the result is 10. The
    // upper bound fits the 32-bit mask built in PrepareEnvironment.
    for (int i = 8; i < 32; ++i)
        if (physics::LayerMask::LayerToName(i).empty()) return i;
    return -1;
}

render::PostProcessProfile* PostProcessingComponent::Profile() const {
    // Null until a volume exists; the Initialize methods for the effects return early in that
    // case.
    return _postProcessVolume ? _postProcessVolume->sharedProfile.get() : nullptr;
}

// Creates the volume and the camera layer independently, each only when its own reference is
// empty, so repeated calls add no duplicates.
void PostProcessingComponent::PrepareEnvironment() {
    // With every layer named the volume shares the Default layer, which the camera layer then sees.
    int layerIndex = _postProcessLayerIndex >= 0 ? _postProcessLayerIndex : 0;
    if (!_postProcessVolume && HostComponent) {
        auto* v = InstantiateOverlay<render::PostProcessVolume>(
            *HostComponent, Settings->postProcessingSettings.postProcessVolumeTemplate);
        if (v) {
            // A profile kept from an earlier volume wins over the template's own. On the first
            // build the template's profile is used, and a new one is made only when the template
            // has none.
            if (sharedProfile_)
                v->sharedProfile = sharedProfile_;
            else if (!v->sharedProfile)
                v->sharedProfile = std::make_shared<render::PostProcessProfile>();
            sharedProfile_ = v->sharedProfile;
            // The volume's object must sit on the same layer index as the camera mask below, or
            // the camera layer would not see it.
            v->gameObject().SetLayer(layerIndex);
            _postProcessVolume = v;
        }
    }
    if (!_postProcessLayer) {
        core::Camera* cam = core::Camera::main();
        // With no main camera yet, the reference stays empty and LateUpdate tries again.
        if (!cam) return;
        auto* layer = cam->gameObject().AddComponent<render::PostProcessLayer>();
        layer->volumeTrigger = &cam->transform();
        // The mask has one bit per layer: index 10 gives 1024, and the fallback index 0 gives 1,
        // the Default layer alone.
        layer->volumeLayer = 1u << layerIndex;
        layer->Init({Settings->postProcessingSettings.postProcessResources});
        _postProcessLayer = layer;
    }
}

void PostProcessingComponent::OnInitialize() {
    if (!Settings->enablePostProcessing) return;
    // Comes before the camera layer is created and before outline settings are added to the
    // profile.
    SobelOutline::Register();
    // Chosen once and stored, so a rebuilt volume or camera layer uses the same index.
    _postProcessLayerIndex = FindEmptyLayerIndex();
    if (_postProcessLayerIndex < 0)
        core::Log::Warning(
            "Every scene layer from 8 to 31 is named; the recording effects use the Default layer.");
    // Must precede the calls below, which write into the volume's profile and would find none.
    PrepareEnvironment();
    InitializeColorGrading();
    InitializeAmbientOcclusion();
    InitializeDepthOfField();
    InitializeMotionBlur();
    InitializeVignette();
    InitializeSobelOutline();
}

void PostProcessingComponent::InitializeColorGrading() {
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    // The values are copied even when the effect is off; the enabled flag alone records the
    // switch.
    p->colorGrading.enabled = Settings->enableColorGrading;
    p->colorGrading.hueShift = static_cast<float>(Settings->colorGradingHueShift);
    p->colorGrading.saturation = static_cast<float>(Settings->colorGradingSaturation);
    p->colorGrading.brightness = static_cast<float>(Settings->colorGradingBrightness);
    p->colorGrading.contrast = static_cast<float>(Settings->colorGradingContrast);
    p->colorGrading.colorFilter = Settings->colorGradingColorFilter;
}

void PostProcessingComponent::InitializeAmbientOcclusion() {
    // The profile is fetched anew in each of these methods, so any one of them can be called on
    // its own once a volume exists.
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    p->ambientOcclusion.enabled = Settings->enableAmbientOcclusion;
    p->ambientOcclusion.intensity = Settings->ambientOcclusionIntensity;
    p->ambientOcclusion.radius = Settings->ambientOcclusionRadius;
    p->ambientOcclusion.color = Settings->ambientOcclusionColor;
}

void PostProcessingComponent::InitializeDepthOfField() {
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    p->depthOfField.enabled = Settings->enableDepthOfField;
    p->depthOfField.focusDistance = Settings->depthOfFieldFocusDistance;
    p->depthOfField.aperture = Settings->depthOfFieldAperture;
    p->depthOfField.focalLength = Settings->depthOfFieldFocalLength;
}

void PostProcessingComponent::InitializeMotionBlur() {
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    p->motionBlur.enabled = Settings->enableMotionBlur;
    p->motionBlur.shutterAngle = static_cast<float>(Settings->motionBlurShutterAngle);
}

void PostProcessingComponent::InitializeVignette() {
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    p->vignette.enabled = Settings->enableVignette;
    p->vignette.color = Settings->vignetteColor;
    p->vignette.intensity = Settings->vignetteIntensity;
    p->vignette.smoothness = Settings->vignetteSmoothness;
}

void PostProcessingComponent::InitializeSobelOutline() {
    render::PostProcessProfile* p = Profile();
    if (!p) return;
    // The built-in effects are members of the profile, while the outline is a settings object of
    // its own that has to be added.
    SobelOutline* s = p->AddSettings<SobelOutline>();
    s->enabled = Settings->enableSobelOutline;
    // Values outside the range are pulled to its ends: 5 becomes 3 and -1 becomes 0.
    s->sobelResolution = std::clamp(Settings->sobelOutlineResolution, 0.0f, 3.0f);  // its range
    s->outlineColor = Settings->sobelOutlineColor;
}

void PostProcessingComponent::LateUpdate() {
    if (!Settings || !Settings->enablePostProcessing) return;
    // Also repeats an attempt that failed earlier, for instance because no main camera existed.
    if (!_postProcessVolume || !_postProcessLayer) PrepareEnvironment();
}

}  // namespace Tandrel::Creative::VideoRecording
