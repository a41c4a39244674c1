/*
 * Plays timed one-shot cues and a looping music track through two sources on the listener's game
 * object. OnInitialize builds the audio objects, parses the cues and then starts the music, in
 * that order because StartMusic needs the music source. Update fires the cues that are due, and
 * LateUpdate calls for a rebuild when the listener or a source reads as empty. The cue list is
 * kept apart from those objects, so a rebuild does not touch it.
 */
#include "recording/AudioPlayerComponent.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "recording/CreativeVideoRecording.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;
using audio::AudioListener;
using audio::AudioSource;

namespace {

// Blank text has no first match and gives an empty string. Otherwise both ends are inclusive: for
// " 1_0 " a is 1 and b is 3, so 3 characters are kept.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Decimal numbers with a point, whatever the locale.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), out);
    // The whole text must be used up: "1.5s" fails at the s, and "2.0" fails as an int because
    // reading stops at the point.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AudioPlayerComponent::OnInitialize() {
    if (!Settings->enableAudioPlayer) return;
    PrepareEnvironment(Settings->audioPlayerMute3DGameAudio, false);
    ParseAudioData(Settings->audioPlayerData);
    StartMusic();
    // This engine keeps one scene for the whole run, so no later scene load calls OnSceneLoaded.
}

// Fills in only what is absent unless `force` is set, so repeated calls are cheap. A listener
// found in the scene is adopted when `mute` is off; with `mute` on it is destroyed and replaced by
// a distant one.
void AudioPlayerComponent::PrepareEnvironment(bool mute, bool force) {
    if (!HostComponent) return;
    core::Scene& scene = HostComponent->gameObject().scene();
    if (force) {
        if (_audioListener) scene.Destroy(_audioListener.get());
        if (_audioSource) scene.Destroy(_audioSource.get());
        if (_musicSource) scene.Destroy(_musicSource.get());
    }
    if (!_audioListener) {
        AudioListener* found = scene.FindObjectOfType<AudioListener>();
        if (found && mute) scene.Destroy(found);
        if (!found || mute) {
            // The new object is a child of the host, so the far position below is an offset from
            // the host, not a world position.
            core::GameObject* go = scene.CreateGameObject("Audio Player", &HostComponent->transform());
            go->transform().SetLocalPosition({10000, 10000, 10000});
            go->transform().SetLocalRotation(math::Quaternion::identity());
            go->transform().SetLocalScale({1, 1, 1});
            found = go->AddComponent<AudioListener>();
        }
        _audioListener = found;
    }
    // Cues and music get separate sources, since StartMusic sets clip, loop and time on its own
    // source while cues are fired as one-shots on the other.
    if (!_audioSource) _audioSource = _audioListener->gameObject().AddComponent<AudioSource>();
    if (!_musicSource) _musicSource = _audioListener->gameObject().AddComponent<AudioSource>();
}

// Replaces the whole cue list, played flags included. A bad entry is skipped with a warning and
// the ones after it still count.
void AudioPlayerComponent::ParseAudioData(const std::string& text) {
    _audioDatas.clear();
    if (Trim(text).empty()) return;
    const auto& clips = Settings->audioPlayerSettings.audioClips;
    size_t start = 0;
    // For "1.5_0|4_2", which is 9 long, start goes 0, 6, 10 and the loop ends. Text ending in a
    // bar makes start equal to the size, which yields one empty entry that is skipped.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string entry =
            Trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        start = bar == std::string::npos ? text.size() + 1 : bar + 1;
        if (entry.empty()) continue;
        size_t us = entry.find('_');
        float time = 0;
        int index = -1;
        // The test for a missing underscore comes first, so the substrings are cut only at a real
        // position.
        if (us == std::string::npos || !ParseNumber(Trim(entry.substr(0, us)), time) ||
            !ParseNumber(Trim(entry.substr(us + 1)), index)) {
            core::Log::Warning("Audio Data entry '" + entry + "' is not time_index; it is skipped.");
            continue;
        }
        // The negative check must precede the cast to size_t below, which would turn -1 into a
        // huge index.
        if (index < 0 || index >= static_cast<int>(clips.size())) {
            core::Log::Warning("Audio Data entry '" + entry + "' names clip " + std::to_string(index) +
                               " of " + std::to_string(clips.size()) + "; it is skipped.");
            continue;
        }
        // The clip is requested while parsing, so Update has no loading to do when the cue falls
        // due.
        _audioDatas.emplace_back(audio::AudioClip::Load(clips[static_cast<size_t>(index)]), time);
    }
}

// Compares the enum value's name with each file name, without folder and last extension, case
// included. The first match wins; null means the value has no name or no path fits.
std::shared_ptr<audio::AudioClip> AudioPlayerComponent::GetMusicAudioClip(MusicClip musicClip) const {
    const std::string* name = core::DescOf<MusicClip>().EnumName(static_cast<int64_t>(musicClip));
    if (!name) return nullptr;
    for (const std::string& path : Settings->audioPlayerSettings.musicClips) {
        std::string stem =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (auto dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
        if (stem == *name) return audio::AudioClip::Load(path);
    }
    return nullptr;
}

void AudioPlayerComponent::StartMusic() {
    if (Settings->audioPlayerMusic == MusicClip::None || !_musicSource) return;
    auto clip = GetMusicAudioClip(Settings->audioPlayerMusic);
    if (!clip) {
        const std::string* name =
            core::DescOf<MusicClip>().EnumName(static_cast<int64_t>(Settings->audioPlayerMusic));
        core::Log::Warning("No music clip named '" + (name ? *name : std::string("?")) +
                           "'; no music plays.");
        return;
    }
    _musicSource->clip = clip;
    _musicSource->loop = true;  // the tracks loop without a seam, so a clip of any length has music
    // Set once the clip is assigned and before Play, so that the track begins at the prewarm
    // position.
    _musicSource->SetTime(Settings->audioPlayerMusicPrewarm);
    _musicSource->Play();
}

void AudioPlayerComponent::Update() {
    if (!Settings || !Settings->enableAudioPlayer || !_audioListener || !_audioSource) return;
    float now = core::Time::time();
    for (AudioData& cue : _audioDatas) {
        // Cues need no sorting, as the full list is checked each frame. A cue at 1.5 fires on the
        // first frame whose time is 1.5 or later, and a long frame that passes several cues plays
        // them together.
        if (cue.IsPlayed || cue.PlayTime > now) continue;
        _audioSource->PlayOneShot(cue.AudioClip);
        cue.SetPlayed();
    }
}

// Only the objects are restored here. StartMusic is not called again, so a newly made music source
// has no clip and stays silent.
void AudioPlayerComponent::LateUpdate() {
    if (!Settings || !Settings->enableAudioPlayer) return;
    if (!_audioListener || !_audioSource || !_musicSource)
        PrepareEnvironment(Settings->audioPlayerMute3DGameAudio, false);
}

void AudioPlayerComponent::OnSceneLoaded(core::Scene& scene, int mode) {
    (void)scene;
    (void)mode;
    PrepareEnvironment(Settings->audioPlayerMute3DGameAudio, true);
}

}  // namespace Tandrel::Creative::VideoRecording
