/*
 * Checks which clips the game plays, and when, by the clip names traced under "audio", so no sound
 * has to be heard. The fixture adds GameSounds to a built game flow; the tests then play effects
 * directly, press a button or change the game state and compare the names in order. The sound
 * switch lives in the store under "IsSoundEnabled", so a test that starts with sound off writes it
 * before Build.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "tests/support/GameFlowFixture.h"

using namespace pw::engine;

namespace {

class GameSoundsTest : public pw::test::GameFlowTest {
protected:
    GameFlow flow;
    GameSounds* sounds = nullptr;

    void Build() {
        // Asked for before the audio service is created, so that the service starts on a silent
        // device.
        audio::AudioDevice::PreferSilent(true);
        // The clip cache is static and would otherwise carry clips over from an earlier test.
        audio::AudioClip::ClearCache();
        engine.GetOrAddService<audio::AudioService>();
        flow = BuildGameFlow(scene, GameSceneRefs{});
        core::GameObject* go = scene.CreateGameObject("GameSounds");
        // Kept off until the game manager is set, so the component has it when it wakes.
        go->SetActive(false);
        sounds = go->AddComponent<GameSounds>();
        sounds->gameManager = flow.gameManager;
        go->SetActive(true);
        Step();
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& r : Records("audio")) out.push_back(r["clip"].get<std::string>());
        return out;
    }
};

TEST_F(GameSoundsTest, EffectsButtonsAndLevelEndsAreTracedByClipName) {
    Build();
    EXPECT_TRUE(GameSounds::IsSoundEnabled());  // on by default
    EXPECT_EQ(Clips(), std::vector<std::string>{"MusicLoop"});
    ASSERT_NE(GameSounds::Instance(), nullptr);

    records.clear();
    for (GameSound s : {GameSound::PieceTap, GameSound::PieceMount, GameSound::PieceRefuse,
                        GameSound::PieceSendBack, GameSound::PuzzleExplode, GameSound::CoinArrive})
        GameSounds::Play(s);
    auto* button = scene.CreateGameObject("Button", nullptr, std::make_unique<ui::RectTransform>())
                       ->AddComponent<ui::Button>();
    // Gives the new button a frame in the scene before it is pressed.
    Step();
    ASSERT_TRUE(button->Press());
    flow.gameManager->InitializeAfterLoading();
    // The state is changed directly, with no level played. Entering Gameplay just above adds no
    // clip; the two finish states add one each.
    flow.gameManager->ChangeCurrentGameState(GameState::FinishSuccess);
    flow.gameManager->ChangeCurrentGameState(GameState::FinishFail);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"PieceTap", "PieceMount", "PieceRefuse", "PieceSendBack",
                                                 "PuzzleExplode", "CoinArrive", "ButtonPress", "LevelSuccess",
                                                 "LevelFail"}));
}

// With the switch stored as off, neither the music at start-up, an effect nor a level end leaves a
// record.
TEST_F(GameSoundsTest, SoundOffPlaysNothingAndIsStored) {
    store.SetInt("IsSoundEnabled", 0);
    Build();
    GameSounds::Play(GameSound::PieceMount);
    flow.gameManager->ChangeCurrentGameState(GameState::FinishSuccess);
    EXPECT_TRUE(Clips().empty());

    GameSounds::SetIsSoundEnabled(true);  // the music comes back with the switch
    // The fallback of -1 is neither on nor off, so the check fails if nothing was stored.
    EXPECT_EQ(store.GetInt("IsSoundEnabled", -1), 1);
    EXPECT_EQ(Clips(), std::vector<std::string>{"MusicLoop"});
    // Takes the last audio source on the object as the music, so it relies on the order in which
    // GameSounds adds its sources.
    auto* music = sounds->gameObject().GetComponents<audio::AudioSource>().back();
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    GameSounds::SetIsSoundEnabled(false);
    EXPECT_EQ(store.GetInt("IsSoundEnabled", -1), 0);
    EXPECT_FALSE(music->isPlaying());
}

// Build is not called, so no GameSounds exists; the static Play must then do nothing.
TEST_F(GameSoundsTest, WithoutGameSoundsNothingPlays) {
    GameSounds::Play(GameSound::PieceTap);
    EXPECT_TRUE(Clips().empty());
}

}  // namespace
