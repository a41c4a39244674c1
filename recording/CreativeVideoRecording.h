// The creative video recording controller: when placed in a scene it loads "VideoRecordingSettings"
// and drives the six components (tag line, pointer, post-processing, audio, end card, utilities)
// that stage the game for promotional clips. One controller at most: a later one removes itself
// with a warning; without the settings asset it stays inert. Nothing in the game creates it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Texture.h"
#include "recording/ComponentBase.h"
#include "recording/VideoRecordingSettings.h"

namespace Tandrel::Creative::VideoRecording {

class CreativeVideoRecording : public pw::engine::core::Component {
public:
    static constexpr const char* SettingsFileName = "VideoRecordingSettings";

    std::shared_ptr<pw::engine::ui::Texture> gameIcon;  // shown on the end card

    // The cached settings; loads the asset when none is cached (null while it is missing or of
    // another kind, retried on every read).
    static VideoRecordingSettings* Settings();
    static CreativeVideoRecording* instance() { return _instance; }
    // Forgets the instance and the cached settings (a new run in the same process, tests).
    static void ResetStatics();

    const std::vector<std::unique_ptr<ComponentBase>>& allComponents() const { return _allComponents; }
    template <class T>
    T* GetRecordingComponent() const {
        for (const auto& c : _allComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void PostUpdate() override;
    void OnDestroy() override;

private:
    // Settings(), with `problem` saying what is wrong with an asset that exists but is no settings
    // file (empty when there is no asset at all or it loaded).
    static VideoRecordingSettings* LoadSettings(std::string& problem);

    static inline CreativeVideoRecording* _instance = nullptr;
    static inline std::optional<VideoRecordingSettings> _videoRecordingSettings{};
    std::vector<std::unique_ptr<ComponentBase>> _allComponents;
    bool initialized_ = false;
};

}  // namespace Tandrel::Creative::VideoRecording
