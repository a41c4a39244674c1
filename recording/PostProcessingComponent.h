// Post-processing for clips: a volume on a free scene layer carrying the effects the settings switch
// on (colour grading, ambient occlusion, depth of field, motion blur, vignette, Sobel outline), and
// a post-processing layer on the main camera that sees that layer. The late step rebuilds either
// when it is gone.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/PostProcessVolume.h"
#include "recording/ComponentBase.h"

namespace Tandrel::Creative::VideoRecording {

class PostProcessingComponent : public ComponentBase {
public:
    void OnInitialize() override;
    void LateUpdate() override;

    // The first unnamed scene layer from 8 to 31, or -1 when all are named.
    int FindEmptyLayerIndex() const;
    void PrepareEnvironment();
    void InitializeColorGrading();
    void InitializeAmbientOcclusion();
    void InitializeDepthOfField();
    void InitializeMotionBlur();
    void InitializeVignette();
    void InitializeSobelOutline();

    pw::engine::render::PostProcessVolume* volume() const { return _postProcessVolume.get(); }
    pw::engine::render::PostProcessLayer* layer() const { return _postProcessLayer.get(); }
    int layerIndex() const { return _postProcessLayerIndex; }

private:
    pw::engine::render::PostProcessProfile* Profile() const;
    pw::engine::core::Ref<pw::engine::render::PostProcessVolume> _postProcessVolume;
    pw::engine::core::Ref<pw::engine::render::PostProcessLayer> _postProcessLayer;
    int _postProcessLayerIndex = -1;
    // The volume's profile, shared like an asset: a rebuilt volume gets the same effect values back.
    std::shared_ptr<pw::engine::render::PostProcessProfile> sharedProfile_;
};

}  // namespace Tandrel::Creative::VideoRecording
