/*
 * Carries the controller through its life: it loads the settings, claims the single instance slot
 * and drives the components. OnCreate only builds the components; OnStart initializes them, and
 * the frame steps are passed on only after that. A controller turned away in OnCreate has an empty
 * component list, which keeps its later steps idle. Settings and instance pointer are static, so
 * the cached settings outlive a destroyed controller until ResetStatics.
 */
#include "recording/CreativeVideoRecording.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonFields.h"
#include "recording/AudioPlayerComponent.h"
#include "recording/EndCardComponent.h"
#include "recording/PointerVisualComponent.h"
#include "recording/PostProcessingComponent.h"
#include "recording/TagLineComponent.h"
#include "recording/UtilitiesComponent.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;

VideoRecordingSettings* CreativeVideoRecording::Settings() {
    std::string problem;
    return LoadSettings(problem);
}

VideoRecordingSettings* CreativeVideoRecording::LoadSettings(std::string& problem) {
    problem.clear();
    if (_videoRecordingSettings) return &*_videoRecordingSettings;
    // A missing asset leaves `problem` empty, which is how OnCreate chooses between its two error
    // messages.
    if (!core::Assets::Exists(SettingsFileName, ".json")) return nullptr;
    const std::string file = std::string(SettingsFileName) + ".json";
    auto j = core::Assets::LoadJson(SettingsFileName);
    if (!j) {
        problem = file + " is not valid JSON.";
        return nullptr;
    }
    if (!j->is_object()) {
        problem = file + " holds no JSON object.";
        return nullptr;
    }
    auto type = j->find("$type");
    if (type == j->end() || !type->is_string()) {
        problem = file + " has no \"$type\" (a Video Recording Settings file has \"" +
                  VideoRecordingSettings::kTypeName + "\").";
        return nullptr;
    }
    if (type->get<std::string>() != VideoRecordingSettings::kTypeName) {  // a resource of another kind
        problem = file + " is a \"" + type->get<std::string>() + "\", not a Video Recording Settings file.";
        return nullptr;
    }
    // The tag has been checked by now, so it is removed and ReadInto sees only the remaining keys.
    j->erase("$type");
    VideoRecordingSettings loaded;
    json::ReadContext ctx;
    ctx.file = file;
    json::ReadInto(loaded, *j, ctx);  // fields that do not fit are reported and keep their defaults
    _videoRecordingSettings = std::move(loaded);
    return &*_videoRecordingSettings;
}

// Pointers returned by Settings lead into this cache, and the components hold one, so no
// controller may still be running when it is reset.
void CreativeVideoRecording::ResetStatics() {
    _instance = nullptr;
    _videoRecordingSettings.reset();
}

void CreativeVideoRecording::OnCreate() {
    // The whole game object goes, not just this component. Returning before `_instance` is written
    // leaves the first controller in charge.
    if (_instance) {
        gameObject().scene().Destroy(&gameObject());
        core::Log::Warning(
            "An existing creative video recording game object found. Destroying newly created instance");
        return;
    }
    std::string problem;
    if (!LoadSettings(problem)) {
        if (problem.empty())
            core::Log::Error(
                "Could not find Video Recording Settings file in Resources folder. You can use top bar menu "
                "to create one. Aborting Creative Video Recording initialization!");
        else
            core::Log::Error(problem + " Aborting Creative Video Recording initialization!");
        return;
    }
    // Claimed only once the settings are loaded, so a controller that failed to load them does not
    // block a later one.
    _instance = this;
    // Survives scene loads by being the one live controller; this engine keeps a single scene.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(math::Quaternion::identity());
    transform().SetLocalScale({1, 1, 1});
    // The order of this list is the order in which the components are initialized and updated.
    // gameIcon is passed on at construction, so it has to be set before OnCreate runs.
    _allComponents.push_back(std::make_unique<TagLineComponent>());
    _allComponents.push_back(std::make_unique<PointerVisualComponent>());
    _allComponents.push_back(std::make_unique<PostProcessingComponent>());
    _allComponents.push_back(std::make_unique<AudioPlayerComponent>());
    _allComponents.push_back(std::make_unique<EndCardComponent>(gameIcon));
    _allComponents.push_back(std::make_unique<UtilitiesComponent>());
}

void CreativeVideoRecording::OnStart() {
    // An empty list means OnCreate gave up, and the flag keeps a second call from initializing the
    // components again.
    if (_allComponents.empty() || initialized_) return;
    initialized_ = true;
    VideoRecordingSettings* settings = Settings();
    for (auto& c : _allComponents) c->Initialize(this, settings);
}

void CreativeVideoRecording::Update() {
    if (!initialized_) return;
    for (auto& c : _allComponents) c->Update();
}

void CreativeVideoRecording::PostUpdate() {
    if (!initialized_) return;
    for (auto& c : _allComponents) c->LateUpdate();
}

void CreativeVideoRecording::OnDestroy() {
    // A rejected duplicate is destroyed too, and it must not clear the slot that the live
    // controller holds.
    if (_instance == this) _instance = nullptr;
    // `initialized_` stays as it was, but with the list empty the frame steps have nothing left to
    // call.
    _allComponents.clear();
}

}  // namespace Tandrel::Creative::VideoRecording
