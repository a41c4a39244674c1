// Sound for clips: timed cues from the settings' cue list ("1.5_0|4_2": clip 0 at 1.5 s, clip 2 at
// 4 s of game time) played once each, and a music track chosen by name, started at a set position.
// With "Mute Game Audio" the only listener stands far away, so positional game sounds fall silent
// while the tool's own sources, which sit on the listener, stay audible.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "recording/ComponentBase.h"

namespace pw::engine::core {
class Scene;
}

namespace Tandrel::Creative::VideoRecording {

class AudioPlayerComponent : public ComponentBase {
public:
    using MusicClip = VideoRecording::MusicClip;

    struct AudioData {
        AudioData(std::shared_ptr<pw::engine::audio::AudioClip> audioClip, float playTime)
            : AudioClip(std::move(audioClip)), PlayTime(playTime) {}
        std::shared_ptr<pw::engine::audio::AudioClip> AudioClip;
        float PlayTime = 0;
        bool IsPlayed = false;
        void SetPlayed() { IsPlayed = true; }
    };

    void OnInitialize() override;
    void Update() override;
    void LateUpdate() override;

    void PrepareEnvironment(bool mute3DGameAudio, bool forcePrepare);
    void ParseAudioData(const std::string& audioDataStr);
    void StartMusic();
    std::shared_ptr<pw::engine::audio::AudioClip> GetMusicAudioClip(MusicClip musicClip) const;
    // A new scene was loaded: the audio objects are made afresh (cues stay played, music silent).
    void OnSceneLoaded(pw::engine::core::Scene& scene, int mode);

    const std::vector<AudioData>& audioDatas() const { return _audioDatas; }
    pw::engine::audio::AudioListener* listener() const { return _audioListener.get(); }
    pw::engine::audio::AudioSource* cueSource() const { return _audioSource.get(); }
    pw::engine::audio::AudioSource* musicSource() const { return _musicSource.get(); }

private:
    pw::engine::core::Ref<pw::engine::audio::AudioListener> _audioListener;
    pw::engine::core::Ref<pw::engine::audio::AudioSource> _audioSource;
    pw::engine::core::Ref<pw::engine::audio::AudioSource> _musicSource;
    std::vector<AudioData> _audioDatas;
};

}  // namespace Tandrel::Creative::VideoRecording
