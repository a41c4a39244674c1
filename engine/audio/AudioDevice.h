// The sound device over OpenAL Soft. Opened on first use: the system's output when there is one;
// otherwise (and always in a headless run) the loopback device, which mixes into memory, so
// sources play (silently) with the same timing; a window run with no output says so once. Clip capture opens
// the loopback device on purpose and pulls the mixed samples frame by frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw::engine::audio {

class AudioClip;

class AudioDevice {
public:
    // The open device, opening the default one when none is (null only when OpenAL fails entirely).
    static AudioDevice* Get();
    // The open device or null; never opens one (it waits for one being opened in the background).
    static AudioDevice* Current();
    // Starts opening the device Get would open on a helper thread, so OpenAL's start-up overlaps
    // loading; the first call that needs the device waits for it. Call early, while the process has
    // no other threads, after PreferSilent and the headless switch are set.
    static void OpenInBackground();
    // Replaces any open device with the loopback device at `sampleRate`, stereo 16-bit; samples are
    // then produced only by Render (capture). False with the reason in `error`.
    static bool OpenCapture(int sampleRate, std::string& error);
    // Closes the device (sources made on it stop).
    static void Close();
    // Runs with no output at all use the loopback device from the start.
    static void PreferSilent(bool silent);
    // Silences every sound (the listener's gain 0) or lets it be heard again; at once on the open
    // device and on any opened later. Sources keep playing, so sound and game stay in step.
    static void SetMuted(bool muted);
    static bool IsMuted();

    bool loopback() const { return loopback_; }
    bool capturing() const { return capturing_; }
    int sampleRate() const { return rate_; }
    // Bumped per device; per-device names (buffers, sources) of an older generation are stale.
    uint64_t generation() const { return generation_; }

    // Loopback only: mixes `frames` stereo frames into `out` (2 * frames samples).
    void Render(int16_t* out, int frames);
    // The buffer of `clip` on this device (uploaded on first use).
    uint32_t BufferFor(const AudioClip& clip);
    // Sources live on the device, which deletes any left when it closes.
    uint32_t NewSource();
    void DeleteSource(uint32_t source);

    ~AudioDevice();

private:
    AudioDevice() = default;
    static bool OpenImpl(bool wantLoopback, int rate, bool capture, std::string& error);
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    bool capturing_ = false;
    int rate_ = 48000;
    uint64_t generation_ = 0;
    std::vector<uint32_t> buffers_;
    std::vector<uint32_t> sources_;
};

}  // namespace pw::engine::audio
