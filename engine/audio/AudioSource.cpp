/*
 * Plays clips through OpenAL sources, keeping one reusable source for Play and a separate
 * short-lived one for each one-shot. Play and PlayOneShot go through Ensure, which may open the
 * device; the other calls only look at the device already open. Source names belong to one device,
 * so generation_ is compared with the device's before they are used. Gain, pitch and position
 * changes on a playing source reach it through Sync, which the service runs over the enabled
 * sources.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace pw::engine::audio {

// ---- listener

void AudioListener::OnEnable() {
    enabled_.push_back(this);
}

void AudioListener::OnDisable() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

AudioListener* AudioListener::Active() {
    return enabled_.empty() ? nullptr : enabled_.front();
}

// ---- source

void AudioSource::OnEnable() {
    enabled_.push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
    // One-shots are deleted here, while the main source is only stopped and stays for reuse until
    // OnDestroy releases it.
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

// Names from an older device are dropped without a delete call, since that device deleted them
// when it closed and the same numbers may now belong to other sources.
void AudioSource::Release() {
    AudioDevice* d = AudioDevice::Current();
    bool live = d && d->generation() == generation_;
    if (live) {
        if (source_) d->DeleteSource(source_);
        for (const Shot& s : shots_) d->DeleteSource(s.source);
    }
    source_ = 0;
    shots_.clear();
}

uint32_t AudioSource::Ensure() {
    AudioDevice* d = AudioDevice::Get();
    if (!d) return 0;
    if (generation_ != d->generation()) {
        source_ = 0;  // the old device took its names with it
        shots_.clear();
        generation_ = d->generation();
    }
    if (!source_) source_ = d->NewSource();
    return source_;
}

void AudioSource::Apply(uint32_t s, float gain) const {
    bool is3d = spatialBlend >= 0.5f;
    alSourcef(s, AL_GAIN, mute ? 0.0f : std::max(0.0f, gain));
    alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    alSourcei(s, AL_SOURCE_RELATIVE, is3d ? AL_FALSE : AL_TRUE);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
    alSourcef(s, AL_MAX_DISTANCE, std::max(minDistance + 0.01f, maxDistance));
    if (is3d) {
        math::Vector3 p = transform().position();
        alSource3f(s, AL_POSITION, p.x, p.y, -p.z);
    } else {
        // Relative to the listener, the zero position sits on the listener itself, so distance
        // does not lower the loudness of a 2D sound.
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
}

void AudioSource::Play() {
    if (!clip) return;
    core::Trace::Record("audio", core::TraceFields{{"clip", clip->name}});
    uint32_t s = Ensure();
    if (!s) return;
    AudioDevice* d = AudioDevice::Current();
    uint32_t buffer = d->BufferFor(*clip);
    if (!buffer) return;
    // OpenAL refuses a new buffer on a playing or paused source, so the stop has to come first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Apply(s, volume);
    alSourcePlay(s);
    // A start position set beforehand counts for one Play only: 12 s on a 10 s clip becomes 10,
    // and the next Play starts at 0.
    if (startAt_ > 0) alSourcef(s, AL_SEC_OFFSET, std::min(startAt_, clip->length()));
    startAt_ = 0;
}

void AudioSource::Stop() {
    AudioDevice* d = AudioDevice::Current();
    if (!d || d->generation() != generation_) return;
    if (source_) alSourceStop(source_);
    for (const Shot& s : shots_) d->DeleteSource(s.source);
    shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    core::Trace::Record("audio", core::TraceFields{{"clip", oneShot->name}});
    if (!Ensure()) return;
    AudioDevice* d = AudioDevice::Current();
    uint32_t buffer = d->BufferFor(*oneShot);
    if (!buffer) return;
    // A fresh source per call lets one-shots overlap each other and the main clip; its scale is
    // kept so Sync can recompute the gain when volume changes.
    uint32_t s = d->NewSource();
    if (!s) return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(s, volume * volumeScale);
    alSourcePlay(s);
    shots_.push_back({s, volumeScale});
}

// Seeks at once only while playing; otherwise the position waits in startAt_ for the next Play.
// Negative values become 0.
void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    AudioDevice* d = AudioDevice::Current();
    if (source_ && d && d->generation() == generation_ && isPlaying()) {
        alSourcef(source_, AL_SEC_OFFSET, clip ? std::min(seconds, clip->length()) : seconds);
        return;
    }
    startAt_ = seconds;
}

float AudioSource::time() const {
    AudioDevice* d = AudioDevice::Current();
    if (!source_ || !d || d->generation() != generation_) return startAt_;
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = AudioDevice::Current();
    if (!source_ || !d || d->generation() != generation_) return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int AudioSource::playingOneShots() const {
    return static_cast<int>(shots_.size());
}

void AudioSource::Sync() {
    AudioDevice* d = AudioDevice::Current();
    if (!d || d->generation() != generation_) return;
    if (source_) Apply(source_, volume);
    for (size_t i = 0; i < shots_.size();) {
        ALint state = 0;
        alGetSourcei(shots_[i].source, AL_SOURCE_STATE, &state);
        // Erasing moves the next shot into slot i, so i advances only when nothing was removed.
        if (state == AL_STOPPED) {
            d->DeleteSource(shots_[i].source);
            shots_.erase(shots_.begin() + static_cast<long>(i));
        } else {
            Apply(shots_[i].source, volume * shots_[i].scale);
            ++i;
        }
    }
}

}  // namespace pw::engine::audio
