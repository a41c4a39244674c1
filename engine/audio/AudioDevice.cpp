/*
 * Owns the one OpenAL device, opened on the system output or on a loopback device that mixes into
 * memory. Get opens it on demand, OpenInBackground does so on a thread, and OpenCapture replaces
 * it with a loopback device. The static calls that use the slot first go through FinishOpening,
 * which joins that thread, so the plain globals need no lock as long as these calls come from one
 * thread. After a failed open, Get and OpenInBackground do not try again until OpenCapture clears
 * the flag. Every device gets a new generation number, by which BufferFor spots buffers of an
 * earlier one.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace pw::engine::audio {

namespace {

// The open device and the thread opening it in the background, if any; the thread is joined before
// the device goes at exit.
struct DeviceState {
    std::unique_ptr<AudioDevice> device;
    std::thread opener;
    ~DeviceState() {
        // Destroying a thread that is still joinable would terminate the process, and the opener
        // may still be writing to the slot.
        if (opener.joinable()) opener.join();
        device.reset();
    }
};
DeviceState& State() {
    static DeviceState state;
    return state;
}
std::unique_ptr<AudioDevice>& Slot() {
    return State().device;
}
// Raised before use, so the first device is generation 1 and a new clip's 0 never matches a
// device.
uint64_t g_generation = 0;
bool g_saidSilent = false;
bool g_noOutput = false;  // the last open found no system output
bool g_preferSilent = false;
bool g_failed = false;
bool g_muted = false;
bool g_alStarted = false;  // whether any ALC call has been made (OpenAL reads its settings then)
std::atomic<bool> g_opening{false};
// Written by the opener thread and read only after the join. Empty means success, which is why a
// failure without a message is stored as "unknown failure".
std::string g_openError;  // why the background open failed

bool WantLoopback() {
    return g_preferSilent || core::Application::isHeadless();
}

// Before OpenAL's first call in a process that only mixes into memory: OpenAL would otherwise probe
// every system backend (sound servers included) at start-up, which costs more than the whole first
// frame and is never used by the loopback device. A driver list the user set is kept.
void StartOpenAl(bool loopbackOnly) {
    // Only the first call counts; a later one with another choice changes nothing.
    if (g_alStarted) return;
    g_alStarted = true;
    if (loopbackOnly) setenv("ALSOFT_DRIVERS", "null", 0);
}

// Messages of an open are written on the main thread (the log and trace are not shared).
void ReportOpen(bool ok, const std::string& error) {
    if (!ok) {
        g_failed = true;
        core::Log::Error("Audio is off: " + error);
    }
    // g_noOutput is set only when the system output was tried, so a loopback device that was asked
    // for gives no warning. The warning appears once per process.
    if (g_noOutput && !g_saidSilent) {
        g_saidSilent = true;
        core::Log::Warning("No audio device found; sound is mixed silently.");
    }
}

// Waits for a background open to end; every entry point calls it first.
void FinishOpening() {
    if (!g_opening.load(std::memory_order_acquire)) return;
    // The join makes everything the opener wrote, the slot included, visible to this thread.
    State().opener.join();
    g_opening.store(false, std::memory_order_release);
    ReportOpen(g_openError.empty(), g_openError);
    g_openError.clear();
}

}  // namespace

void AudioDevice::OpenInBackground() {
    FinishOpening();
    if (Slot() || g_failed) return;
    bool loopback = WantLoopback();
    // Done here, before the thread exists, so the environment is not changed from the opener; the
    // same call in OpenImpl then returns at once.
    StartOpenAl(loopback);
    // Set before the thread starts, so a call that follows straight away knows it has to wait.
    g_opening.store(true, std::memory_order_release);
    State().opener = std::thread([loopback] {
        std::string error;
        if (!OpenImpl(loopback, 48000, false, error)) g_openError = error.empty() ? "unknown failure" : error;
    });
}

// Never opens a device: null when there is none. It does wait for a background open to end.
AudioDevice* AudioDevice::Current() {
    FinishOpening();
    return Slot().get();
}

// Takes effect at the next open through Get or OpenInBackground; a device already open stays as it
// is.
void AudioDevice::PreferSilent(bool silent) {
    g_preferSilent = silent;
}

void AudioDevice::SetMuted(bool muted) {
    FinishOpening();
    // Remembered even without a device, as OpenImpl applies it to the next one opened.
    g_muted = muted;
    if (Slot()) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

bool AudioDevice::IsMuted() {
    return g_muted;
}

// Opens the device on first use. Null after a failure, which is logged once and not retried on
// later calls.
AudioDevice* AudioDevice::Get() {
    FinishOpening();
    if (!Slot() && !g_failed) {
        std::string error;
        bool ok = OpenImpl(WantLoopback(), 48000, false, error);
        ReportOpen(ok, error);
    }
    return Slot().get();
}

// Gives its failure to the caller instead of logging it, and leaves g_failed clear, so a later Get
// may still open a normal device.
bool AudioDevice::OpenCapture(int sampleRate, std::string& error) {
    Close();
    g_failed = false;
    return OpenImpl(true, sampleRate, true, error);
}

void AudioDevice::Close() {
    FinishOpening();
    Slot().reset();
}

// Tries the system output unless loopback is wanted, and falls back to loopback if that fails. The
// slot is filled only at the very end, so a failure leaves it empty.
bool AudioDevice::OpenImpl(bool wantLoopback, int rate, bool capture, std::string& error) {
    // The old device must go first: its destructor clears the current context, which would
    // otherwise detach the new device's context.
    Slot().reset();
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    d->rate_ = rate;
    d->capturing_ = capture;
    ALCdevice* dev = nullptr;
    StartOpenAl(wantLoopback);
    if (!wantLoopback) {
        dev = alcOpenDevice(nullptr);
        if (dev) {
            ALCcontext* ctx = alcCreateContext(dev, nullptr);
            if (!ctx || !alcMakeContextCurrent(ctx)) {
                if (ctx) alcDestroyContext(ctx);
                alcCloseDevice(dev);
                // Null here both marks the output as missing and leads into the loopback branch
                // below.
                dev = nullptr;
            } else {
                d->device_ = dev;
                d->context_ = ctx;
                ALCint r = 0;
                // The requested rate is not passed to a system device, so the rate it really runs
                // at is read back.
                alcGetIntegerv(dev, ALC_FREQUENCY, 1, &r);
                if (r > 0) d->rate_ = r;
            }
        }
        g_noOutput = !dev;
    }
    if (!d->device_) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no output device and no loopback device";
            return false;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (!open) {
            error = "the OpenAL loopback device is not available";
            return false;
        }
        dev = open(nullptr);
        if (!dev) {
            error = "the OpenAL loopback device does not open";
            return false;
        }
        // Key and value pairs ended by 0. This fixes the format Render delivers: stereo 16-bit, so
        // 480 frames fill 960 int16_t values.
        ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          rate,
                          0};
        ALCcontext* ctx = alcCreateContext(dev, attrs);
        if (!ctx || !alcMakeContextCurrent(ctx)) {
            if (ctx) alcDestroyContext(ctx);
            alcCloseDevice(dev);
            error =
                "the OpenAL loopback device takes no stereo 16-bit format at " + std::to_string(rate) + " Hz";
            return false;
        }
        d->device_ = dev;
        d->context_ = ctx;
        d->loopback_ = true;
    }
    // The distance model and listener gain belong to the current context, so they are set again
    // for each device.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, g_muted ? 0.0f : 1.0f);
    d->generation_ = ++g_generation;
    Slot() = std::move(d);
    return true;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// Both need the context current, so it is released only after them, and the device is closed last.
AudioDevice::~AudioDevice() {
    for (uint32_t s : sources_) alSourceStop(s);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// out must have room for two samples per frame. On a system device, or with no frames asked for,
// it is left untouched.
void AudioDevice::Render(int16_t* out, int frames) {
    if (!loopback_ || frames <= 0) return;
    static auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(static_cast<ALCdevice*>(device_), out, frames);
}

// Returns 0 when no source can be made. Sources are listed so that the destructor can delete those
// still left.
uint32_t AudioDevice::NewSource() {
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_.push_back(s);
    return s;
}

// An id that is not in the list is ignored, so deleting a source twice does no harm.
void AudioDevice::DeleteSource(uint32_t source) {
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
            sources_.erase(sources_.begin() + static_cast<long>(i));
            return;
        }
}

// Uploads a clip once per device and reuses the buffer after that. The generation check matters
// because ids are only valid for their own device: a buffer made under generation 1 is ignored
// under generation 2. Returns 0 for an empty clip or a failed upload. Buffers stay until the
// device is destroyed.
uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
    if (clip.alGeneration == generation_ && clip.alBuffer) return clip.alBuffer;
    if (clip.samples.empty()) return 0;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_.push_back(b);
    clip.alBuffer = b;
    clip.alGeneration = generation_;
    return b;
}

}  // namespace pw::engine::audio
