/*
 * Turns WAV bytes into interleaved 16-bit samples and keeps loaded clips in a map under the path
 * they were asked for. Load and LoadIfPresent both go through LoadImpl, which looks in the map,
 * tries the candidate files, picks a decoder by extension and stores the clip on success.
 * DecodeWav walks the chunks of the file and needs the format chunk before the data chunk, because
 * the format decides how samples are read. Failures are not stored, so a later call tries again.
 * The map has no lock, so loads must not run on several threads at once.
 */
#include "engine/audio/AudioClip.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace pw::engine::audio {

namespace {

// Built on first use, so it is ready even for a load made during static initialisation.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Reads little-endian on any host. The uint8_t casts stop bytes of 0x80 and up from being
// sign-extended: 44 AC 00 00 gives 0xAC44, 44100. There is no bounds check, so the caller must
// know that four bytes are there.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Limits come before the cast, since converting an out-of-range double to int16_t is undefined.
// The cast cuts toward zero.
int16_t ClampSample(double v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

// One sample of any other supported encoding, as a 16-bit value.
int16_t SampleAt(const std::string& b, size_t at, int bits, bool flt) {
    double v = 0;
    // Full scale 1.0 becomes 32767; a louder 1.5 becomes 49150 and is clamped to 32767.
    if (flt) {
        float f;
        uint32_t u = U32(b, at);
        std::memcpy(&f, &u, 4);
        v = static_cast<double>(f) * 32767.0;
    } else if (bits == 8) {
        // 8-bit WAV samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
        // 32512.
        v = (static_cast<uint8_t>(b[at]) - 128) * 256.0;
    } else if (bits == 24) {
        // The three bytes go to the top of the word so that their sign bit becomes the sign of the
        // int32_t. 0x400000 becomes 0x40000000, and dividing by 65536 gives 16384.
        uint32_t u = static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8 |
                     static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 24;
        v = static_cast<int32_t>(u) / 65536.0;
    } else {
        v = static_cast<int32_t>(U32(b, at)) / 65536.0;
    }
    return ClampSample(v);
}

// The key is the path as asked for, not the file found, so "audio/Pop" and "audio/Pop.wav" are
// cached as two separate clips.
std::shared_ptr<AudioClip> LoadImpl(const std::string& assetPath, bool quiet) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::filesystem::path p(assetPath);
    std::vector<std::string> candidates;
    if (p.has_extension())
        candidates.push_back(assetPath);
    else
        candidates = {assetPath + ".wav", assetPath + ".ogg"};
    for (const std::string& file : candidates) {
        std::string ext = std::filesystem::path(file).extension().string();
        std::string stem = std::filesystem::path(file).replace_extension().string();
        if (!core::Assets::Resolve(stem, ext, true)) continue;
        auto bytes = core::Assets::LoadBytes(file);
        if (!bytes) continue;
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::filesystem::path(file).stem().string();
        std::string error;
        bool ok = ext == ".ogg" ? AudioClip::DecodeOgg(*bytes, *clip, error)
                                : AudioClip::DecodeWav(*bytes, *clip, error);
        // A file that is there but does not decode ends the search: a broken .wav does not fall
        // back to the .ogg. This error is logged in quiet mode too, which only silences the
        // missing-file message.
        if (!ok) {
            core::Log::Error("Cannot read the sound '" + file + "': " + error);
            return nullptr;
        }
        cache[assetPath] = clip;
        return clip;
    }
    if (!quiet) core::Log::Error("No sound file for '" + assetPath + "' (.wav or .ogg) under the assets.");
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    return LoadImpl(assetPath, false);
}

std::shared_ptr<AudioClip> AudioClip::LoadIfPresent(const std::string& assetPath) {
    return LoadImpl(assetPath, true);
}

// Drops only the cache's references; clips still held elsewhere live on, and the next load reads
// the file again.
void AudioClip::ClearCache() {
    Cache().clear();
}

// Writes to out only after every check has passed, so a failed decode leaves the clip as it was.
bool AudioClip::DecodeWav(const std::string& b, AudioClip& out, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    size_t pos = 12;
    // Each chunk starts with a 4-byte id and a 4-byte size, so eight bytes must remain before
    // either is read.
    while (pos + 8 <= b.size()) {
        std::string id = b.substr(pos, 4);
        uint64_t size = U32(b, pos + 4);
        size_t body = pos + 8;
        if (body + size > b.size()) size = b.size() - body;  // a truncated last chunk keeps what is there
        if (id == "fmt ") {
            // The bit depth sits at offsets 14 and 15, so 16 bytes cover every field read below.
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            if (channels < 1 || channels > 2) {
                error = std::to_string(channels) + " channels (only mono and stereo are played)";
                return false;
            }
            if (rate < 1000 || rate > 192000) {
                error = "sample rate " + std::to_string(rate) + " is out of range";
                return false;
            }
            int bytesPer = bits / 8;
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) {
                error = "unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits";
                return false;
            }
            // Drops a partial sample and then a partial stereo frame: 1003 bytes of 16-bit stereo
            // give 501 samples, cut to 500.
            size_t count = static_cast<size_t>(size) / bytesPer;
            count -= count % static_cast<size_t>(channels);
            out.samples.resize(count);
            if (pcm && bits == 16 && std::endian::native == std::endian::little) {  // already the clip's form
                std::memcpy(out.samples.data(), b.data() + body, count * 2);
            } else if (pcm && bits == 16) {
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
            } else {
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = SampleAt(b, body + i * bytesPer, bits, flt);
            }
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes moves on by 6. Chunks with other
        // ids are skipped here.
        pos = body + static_cast<size_t>(size) + (size & 1);
    }
    error = haveFmt ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace pw::engine::audio
