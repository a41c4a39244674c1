// A sound in memory: 16-bit samples, mono or stereo interleaved, at its own sample rate. Read from
// WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis files under the assets root; loaded clips
// are cached by path. The clip's name is its file name without folder and extension, which is what
// music is matched by.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw::engine::audio {

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }

    // "audio/Pop" tries audio/Pop.wav then audio/Pop.ogg; a path with an extension is read as it is.
    // Null (error logged with the reason) when missing or undecodable.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    // Quiet form for optional clips: null without a message when there is no such file.
    static std::shared_ptr<AudioClip> LoadIfPresent(const std::string& assetPath);
    // Decoders; false with the reason in `error`.
    static bool DecodeWav(const std::string& bytes, AudioClip& out, std::string& error);
    static bool DecodeOgg(const std::string& bytes, AudioClip& out, std::string& error);
    static void ClearCache();

    // Renderer-side slot (the device's buffer for this clip).
    mutable uint32_t alBuffer = 0;
    mutable uint64_t alGeneration = 0;
};

}  // namespace pw::engine::audio
