// A fresh engine per recording test with an assets folder of its own: the shipped recording
// templates, pictures and sounds, and a VideoRecordingSettings file written by the test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/RecordingTypes.h"

namespace pw::test {

// Gives each test a private copy of assets on disk, so it can write its own settings without
// touching the shipped ones. SetUp builds the folder, points Assets at it, then clears caches and
// statics and adds the services. WriteSettings puts the settings file there, AddController creates
// the component under test, and Step advances it. TearDown empties the scene before resetting
// statics and closing audio, and deletes the folder last.
class RecordingFixture : public ::testing::Test {
protected:
    using Controller = Tandrel::Creative::VideoRecording::CreativeVideoRecording;
    std::filesystem::path root;
    engine::core::Engine engine;
    // Bound to the engine's own scene, so engine must stay declared above it.
    engine::core::Scene& scene = engine.scene();

    void SetUp() override {
        namespace fs = std::filesystem;
        // Process id plus test name keeps tests running in parallel processes out of each other's
        // folders.
        root = fs::temp_directory_path() / ("pw-recording-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by a run that did not reach TearDown may have
        // this name.
        fs::remove_all(root);
        // Also creates root; copy_file below does not make missing parent folders.
        fs::create_directories(root / "audio");
        fs::path shipped = PW_ASSETS_DIR;
        fs::copy(shipped / "Recording", root / "Recording", fs::copy_options::recursive);
        for (const char* clip : {"Tap", "Pop", "Whoosh", "Success", "FunPuzzle_1"})
            fs::copy_file(shipped / "audio" / (std::string(clip) + ".wav"),
                          root / "audio" / (std::string(clip) + ".wav"));
        engine::core::Assets::SetRoot(root);
        engine::core::RegisterCoreTypes();
        engine::ui::RegisterUITypes();
        Tandrel::Creative::VideoRecording::RegisterRecordingTypes();
        // Cached sprites and clips could otherwise come from an earlier test's folder.
        engine::ui::Sprite::ClearCache();
        engine::audio::AudioClip::ClearCache();
        engine::audio::AudioDevice::PreferSilent(true);
        Controller::ResetStatics();
        engine::core::Screen::Set(1080, 1920, 0);
        engine::input::Input::Reset();
        engine.GetOrAddService<engine::input::InputService>();
        engine.GetOrAddService<engine::audio::AudioService>();
    }
    void TearDown() override {
        engine::core::Time::SetTimeScale(1);
        scene.DestroyAll();
        Controller::ResetStatics();
        engine::audio::AudioDevice::Close();
        std::filesystem::remove_all(root);
    }

    // Settings with every switch off unless `fields` turns it on.
    void WriteSettings(
        const nlohmann::json& fields,
        const std::string& type = Tandrel::Creative::VideoRecording::VideoRecordingSettings::kTypeName) {
        nlohmann::json j = fields;
        // Set after the copy, so these two keys replace any that fields brought.
        j["$type"] = type;
        j["audioPlayerSettings"] = {{"audioClips", {"audio/Tap", "audio/Pop"}},
                                    {"musicClips", {"audio/FunPuzzle_1"}}};
        // The temporary stream closes at the end of the statement, so the file is complete when
        // this returns.
        std::ofstream(root / "VideoRecordingSettings.json") << j.dump(2);
    }
    Controller* AddController(const std::string& name = "Recorder") {
        return scene.CreateGameObject(name)->AddComponent<Controller>();
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(dt);
            // Uses the same 1080x1920 as Screen in SetUp; a change to one needs the other.
            engine::ui::UISystem::UpdateLayout(1080, 1920);
        }
    }
    // Steps until game time reaches `seconds`.
    void StepUntil(double seconds, double dt = 1.0 / 60.0) {
        while (engine::core::Time::timeAsDouble() + 1e-9 < seconds) Step(1, dt);
    }
};

}  // namespace pw::test
