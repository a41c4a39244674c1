/*
 * Brings the open sound device up to date at the end of a frame, updating the listener and sources
 * before any mixing so the samples rendered here already use this frame's poses and volumes.
 */
#include "engine/audio/AudioService.h"

#include <AL/al.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pw::engine::audio {

void AudioService::Step(core::Phase phase) {
    if (phase != core::Phase::EndOfFrame) return;
    AudioDevice* d = AudioDevice::Current();
    if (!d) return;
    if (AudioListener* l = AudioListener::Active()) {
        math::Vector3 p = l->transform().position();
        math::Vector3 f = l->transform().forward(), u = l->transform().up();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        // OpenAL is right-handed: flip z to keep left and right where the game has them.
        ALfloat orientation[] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    } else {
        alListener3f(AL_POSITION, 0, 0, 0);
    }
    for (AudioSource* s : AudioSource::all()) s->Sync();
    if (d->loopback() && !d->capturing()) {
        // Truncation leaves a fraction that carries to the next frame, so playback does not drift:
        // at 48000 Hz a 0.0101 s frame owes 484.8, mixes 484 and keeps 0.8.
        owed_ += core::Time::unscaledDeltaTime() * d->sampleRate();
        int frames = static_cast<int>(owed_);
        owed_ -= frames;
        if (frames > 0) {
            scratch_.resize(static_cast<size_t>(frames) * 2);
            d->Render(scratch_.data(), frames);
        }
    }
}

}  // namespace pw::engine::audio
