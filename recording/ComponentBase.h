// The contract of the six recording components: plain objects (not scene components) that the
// controller creates once and drives. Initialize stores the host and the settings and calls
// OnInitialize; the frame and late frame steps do nothing unless a component overrides them.
#pragma once
#include "engine/core/Object.h"
#include "recording/VideoRecordingSettings.h"

namespace Tandrel::Creative::VideoRecording {

class CreativeVideoRecording;

class ComponentBase {
public:
    virtual ~ComponentBase() = default;
    virtual void OnInitialize() = 0;
    virtual void Update() {}
    virtual void LateUpdate() {}

    void Initialize(CreativeVideoRecording* hostComponent, VideoRecordingSettings* videoRecordingSettings) {
        HostComponent = hostComponent;
        Settings = videoRecordingSettings;
        OnInitialize();
    }

    pw::engine::core::Ref<CreativeVideoRecording> HostComponent;
    VideoRecordingSettings* Settings = nullptr;
};

}  // namespace Tandrel::Creative::VideoRecording
