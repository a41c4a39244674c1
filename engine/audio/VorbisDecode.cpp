// Ogg Vorbis decoding through stb_vorbis (its implementation is compiled here, apart from the rest,
// because it defines short macro names).
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace pw::engine::audio {

// Decodes a whole Ogg file held in memory to interleaved 16-bit samples. On failure `error` holds
// the reason and `out` is left as it was, because its fields are written only after both checks
// pass.
bool AudioClip::DecodeOgg(const std::string& bytes, AudioClip& out, std::string& error) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &data);
    if (frames < 0 || !data) {
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2) {
        // stb_vorbis allocates the sample block with malloc and hands it over, so each return that
        // follows a successful decode has to free it.
        std::free(data);
        error = std::to_string(channels) + " channels (only mono and stereo are played)";
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    // `frames` counts samples per channel, so 1000 frames of stereo copy 2000 values.
    out.samples.assign(data, data + static_cast<size_t>(frames) * channels);
    std::free(data);
    return true;
}

}  // namespace pw::engine::audio
