/*
 * Plays one-shot effects and a music loop through two audio sources, reached by static calls that
 * forward to a single registered instance. OnCreate registers the instance, adds the sources and
 * subscribes to button clicks and game states, whose handlers end in Play. The on/off setting is
 * kept in the store and read again for each sound, so there is no cached copy to keep in step.
 */
#include "game/GameSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"

using namespace pw::engine;
using pw::engine::store::Store;

namespace {

// Indexed by the GameSound value, so the order must match the enum: CoinArrive is 7 and finds the
// eighth path.
constexpr const char* kClipPaths[] = {
    "audio/game/PieceTap",      "audio/game/PieceMount",    "audio/game/PieceRefuse",
    "audio/game/PieceSendBack", "audio/game/PuzzleExplode", "audio/game/LevelSuccess",
    "audio/game/LevelFail",     "audio/game/CoinArrive",    "audio/game/ButtonPress"};
constexpr const char* kMusicPath = "audio/game/MusicLoop";

}  // namespace

void GameSounds::Reflect(core::Fields<GameSounds>& f) {
    f.Field("gameManager", &GameSounds::gameManager)
        .Field("effectsVolume", &GameSounds::effectsVolume)
        .Field("musicVolume", &GameSounds::musicVolume)
        .Field("playMusic", &GameSounds::playMusic);
}

bool GameSounds::IsSoundEnabled() {
    Store* s = Store::Current();
    // With no store or no stored value sound counts as on; a stored value other than 1 counts as
    // off.
    return (s ? s->GetInt(IsSoundEnabledKey, 1) : 1) == 1;
}

void GameSounds::SetIsSoundEnabled(bool enabled) {
    if (enabled == IsSoundEnabled()) return;
    if (Store* s = Store::Current()) s->SetInt(IsSoundEnabledKey, enabled ? 1 : 0);
    // Comes after the write because UpdateMusic reads the setting back from the store.
    if (instance_) instance_->UpdateMusic();
}

void GameSounds::Play(GameSound sound) {
    if (instance_ && IsSoundEnabled()) instance_->PlayEffect(sound);
}

void GameSounds::OnCreate() {
    if (instance_ && instance_ != this) {
        core::Log::Error("There is more than one GameSounds in the scene; the new one is destroyed.");
        // Leaves before any source or subscription is made, and instance_ still points at the
        // first one.
        gameObject().scene().Destroy(this);
        return;
    }
    instance_ = this;
    // Compares only the counts; a wrong order of the paths would still compile.
    static_assert(std::size(kClipPaths) == std::tuple_size_v<decltype(_clips)>);
    _music = audio::AudioClip::Load(kMusicPath);
    _effects = gameObject().AddComponent<audio::AudioSource>();
    _musicSource = gameObject().AddComponent<audio::AudioSource>();
    _musicSource->clip = _music;
    _musicSource->loop = true;
    _musicSource->volume = musicVolume;
    _effects->volume = effectsVolume;
    ui::Button::OnAnyClicked.Subscribe(*this, [](ui::Button&) { Play(GameSound::ButtonPress); });
    if (GameManager* gm = gameManager.get())
        gm->OnGameStateChanged.Subscribe(
            *this, [this](GameState, GameState newState, const GameManager::FadeAction&) {
                OnGameStateChanged(newState);
            });
}

void GameSounds::OnEnable() {
    if (instance_ == this) UpdateMusic();
}

void GameSounds::OnDisable() {
    // The source may be absent, as in a duplicate that left OnCreate early.
    if (auto* m = _musicSource.get()) m->Stop();
}

void GameSounds::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the registered instance.
    if (instance_ == this) instance_ = nullptr;
}

void GameSounds::PlayEffect(GameSound sound) {
    auto index = static_cast<size_t>(sound);
    if (index >= _clips.size()) return;
    if (!_clipTried[index]) {  // a missing sound is reported once
        // Set before the load, so a clip that fails stays null and later calls return quietly
        // without loading again.
        _clipTried[index] = true;
        _clips[index] = audio::AudioClip::Load(kClipPaths[index]);
    }
    if (!_clips[index]) return;
    if (auto* s = _effects.get()) s->PlayOneShot(_clips[index]);
}

void GameSounds::UpdateMusic() {
    audio::AudioSource* m = _musicSource.get();
    if (!m || !_music) return;
    bool want = playMusic && IsSoundEnabled() && gameObject().activeInHierarchy();
    // Acts only on a difference, so repeated calls do not restart a loop that is already playing.
    if (want && !m->isPlaying())
        m->Play();
    else if (!want && m->isPlaying())
        m->Stop();
}

void GameSounds::OnGameStateChanged(GameState newState) {
    // Goes through the static Play rather than PlayEffect so that the sound setting applies.
    if (newState == GameState::FinishSuccess) Play(GameSound::LevelSuccess);
    if (newState == GameState::FinishFail) Play(GameSound::LevelFail);
}
