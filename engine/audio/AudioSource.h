// Audio sources and the listener as scene components. A source plays one clip (Play, Stop, a start
// position through SetTime) and any number of overlapping one-shots (PlayOneShot); it is 2D
// (spatialBlend 0: same loudness anywhere) or 3D (1: placed at its object, fading linearly to silence
// at maxDistance from the listener). The listener hears from its object's pose. Nothing touches the
// sound device until something plays. Every Play and PlayOneShot is traced as kind "audio" with
// the clip's name, device or not.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace pw::engine::audio {

class AudioClip;

class AudioListener : public core::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // The enabled listener heard from (the first enabled one), or null.
    static AudioListener* Active();

private:
    static inline std::vector<AudioListener*> enabled_{};
};

class AudioSource : public core::Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f;  // 0: 2D, 1: 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Seconds into the clip: where Play starts (when set before it) or jumps to (while playing).
    void SetTime(float seconds);
    float time() const;
    bool isPlaying() const;
    int playingOneShots() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Pushes the pose and settings to the device and drops finished one-shots (the audio service).
    void Sync();
    static const std::vector<AudioSource*>& all() { return enabled_; }

private:
    uint32_t Ensure();
    void Apply(uint32_t s, float gain) const;
    void Release();
    uint32_t source_ = 0;
    uint64_t generation_ = 0;
    float startAt_ = 0;
    struct Shot {
        uint32_t source;
        float scale;
    };
    std::vector<Shot> shots_;
    static inline std::vector<AudioSource*> enabled_{};
};

}  // namespace pw::engine::audio
