// The game's sounds: short effects played by name from anywhere in the game (piece taps, mounts,
// refusals, send-backs, the explosion, coins, button presses; level success and failure follow
// the game state on their own) and a quiet music loop while the game runs, all synthesised by
// tools/synth_audio.py into assets/audio/game/. The "Sound" setting, stored as "IsSoundEnabled"
// (on by default), silences everything: with it off nothing is played at all. Every sound played
// is traced by the audio source as kind "audio" with the clip's name.
#pragma once
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "game/GameManager.h"
#include "game/GameState.h"

enum class GameSound {
    PieceTap,
    PieceMount,
    PieceRefuse,
    PieceSendBack,
    PuzzleExplode,
    LevelSuccess,
    LevelFail,
    CoinArrive,
    ButtonPress
};

class GameSounds : public pw::engine::core::Component {
public:
    static constexpr const char* IsSoundEnabledKey = "IsSoundEnabled";

    pw::engine::core::Ref<GameManager> gameManager;  // level success and failure follow its state
    float effectsVolume = 0.8f;
    float musicVolume = 0.22f;
    bool playMusic = true;  // off where something else brings the music (a recorded clip)

    static void Reflect(pw::engine::core::Fields<GameSounds>& f);

    // Plays `sound` on the scene's game sounds, when there are some and sound is on.
    static void Play(GameSound sound);
    static bool IsSoundEnabled();
    // Stores the setting; switching off stops the music at once, switching on starts it again.
    static void SetIsSoundEnabled(bool enabled);
    static GameSounds* Instance() { return instance_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayEffect(GameSound sound);
    void UpdateMusic();
    void OnGameStateChanged(GameState newState);

    // Effects are read on first play (the music at once, as it starts with the game).
    std::array<std::shared_ptr<pw::engine::audio::AudioClip>, 9> _clips{};
    std::array<bool, 9> _clipTried{};
    std::shared_ptr<pw::engine::audio::AudioClip> _music;
    pw::engine::core::Ref<pw::engine::audio::AudioSource> _effects;
    pw::engine::core::Ref<pw::engine::audio::AudioSource> _musicSource;
    static inline GameSounds* instance_ = nullptr;
};
