// The sound player on a real mixer: the pool's growth and reuse heard in the
// mixed samples, the queries and stops of each layer, the unrouted fallback,
// the bound on the pool, and the tap sounds of CommonSoundButton.
#include "libs/services/sound/common_sound_button.h"
#include "libs/services/sound/sound_manager_player.h"

#include "support/engine_fixture.h"
#include "support/wav_file.h"

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Plays flat clips through the real sound player and judges the result by the level of the mixed
// output, where sounds playing together add up. The mixer file and stages are written first, then
// Player() starts the engine and fetches the player, and Frames lets time pass so that clips end.
// A layer's pool holds entries, several of which may share one audio source, so entries and
// sources are counted separately. Sounds on the BGM layer count half in these sums because of the
// default mixer.
constexpr float kHalf = 0.5f;  // BGM at -6.02 dB

class SoundManagerTest : public testing_support::EngineTest {
 protected:
  // The clips are a at 0.1 for 0.5 seconds, b at 0.2 for 0.25 seconds and the music at 0.3 for 1
  // second. The expected levels in the tests are sums of these.
  SoundManagerTest() {
    WriteClip("sfx/a", 0.5f, 0.1f);
    WriteClip("sfx/b", 0.25f, 0.2f);
    WriteClip("music/loop", 1.0f, 0.3f);
  }

  void WriteClip(const std::string& path, float seconds, float level) {
    Files::WriteBytes(Assets() / "resources" / (path + ".wav"), testing_support::ConstantWav(seconds, level));
  }
  // By default the music group is at half gain and the effects at full gain. The second argument
  // maps each parameter name to the group whose volume it sets.
  void WriteMixer(const std::string& children = R"([{"name": "BGM", "volume": -6.0206}, {"name": "SFX"}])",
                  const std::string& exposed = R"({"BGM_Volume": "Master/BGM", "SFX_Volume": "Master/SFX"})") {
    WriteResource("AudioMixer.mixer.json",
                  R"({"master": {"name": "Master", "children": )" + children + R"(}, "exposed": )" + exposed + "}");
  }

  // The engine must run before the instance is asked for. EXPECT is used because ASSERT cannot be
  // used in a function that returns a value.
  SoundManagerPlayer& Player() {
    Engine();
    SoundManagerPlayer* player = SoundManagerPlayer::Instance();
    EXPECT_NE(player, nullptr);
    return *player;
  }
  size_t Entries(SoundType layer) { return Player()._layers[layer].size(); }
  // Counts the sources of both layers together, since they all sit on the player's object.
  size_t Sources() { return Player().GetSceneObject()->GetComponents<AudioSource>().size(); }

  // The mixed level now (left channel of the first frame; every clip is flat).
  static float Level() {
    // 16 floats are 8 pairs of left and right; the first pair is enough because the clips are
    // flat.
    std::vector<float> out(16);
    AudioEngine::Current().Mix(out, 8000);
    return out[0];
  }
};

TEST_F(SoundManagerTest, InstanceIsOnePlayerOnAnObjectNamedTThatOutlivesStages) {
  WriteMixer();
  WriteStage("Empty", R"({"objects": []})");
  WriteBuildList(R"({"stages": ["Empty"]})");
  Engine();
  SoundManagerPlayer* player = SoundManagerPlayer::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(SoundManagerPlayer::Instance(), player);
  EXPECT_EQ(player->GetSceneObject()->Name(), "T");
  ASSERT_EQ(player->_layers.size(), 2u);
  EXPECT_TRUE(player->_layers[SoundType::BGM].empty());
  EXPECT_TRUE(player->_layers[SoundType::SFX].empty());
  EXPECT_TRUE(player->masterMixer);

  Engine().GetStages().Load("Empty");
  EXPECT_EQ(SoundManagerPlayer::Instance(), player);

  player->PlaySound("sfx/a", SoundType::SFX, false);
  // Destroying the object ends the player, and the next Instance() builds another with empty
  // layers. The old pointer may only be compared from here on.
  Object::DestroyImmediate(player->GetSceneObject());
  SoundManagerPlayer* fresh = SoundManagerPlayer::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, player);
  EXPECT_TRUE(fresh->_layers[SoundType::SFX].empty());
}

TEST_F(SoundManagerTest, ANewEntryOfABusyClipSharesTheSourceOfItsLastEntry) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  // Looping keeps both entries busy until they are stopped, so the second clip needs a source of
  // its own.
  auto onFirst = player.PlaySound("sfx/a", SoundType::SFX, true);
  auto onSecond = player.PlaySound("sfx/b", SoundType::SFX, true);
  ASSERT_NE(onFirst->_audiSource, onSecond->_audiSource);
  player.StopSFX("sfx/b");
  // The free second entry takes the clip: both sources now play it.
  EXPECT_EQ(player.PlaySound("sfx/a", SoundType::SFX, true), onSecond);
  // Both entries are busy with this clip now, so a third is made. It joins the second one's
  // source, not the first's, which gives three entries on two sources.
  auto shared = player.PlaySound("sfx/a", SoundType::SFX, false);
  EXPECT_EQ(Entries(SoundType::SFX), 3u);
  EXPECT_EQ(Sources(), 2u);
  EXPECT_EQ(shared->_audiSource, onSecond->_audiSource) << "the last entry of the clip in list order";
}

TEST_F(SoundManagerTest, PoolGrowsForBusyClipsAndHandsOutFinishedEntriesHeardInTheMix) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  auto first = player.PlaySound("sfx/a", SoundType::SFX, false);
  EXPECT_NEAR(Level(), 0.1f, 1e-3f);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "SetAudioGroup to: SFX"));

  // The same clip again while it plays: a second entry on the same source.
  auto second = player.PlaySound("sfx/a", SoundType::SFX, false);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->_audiSource, second->_audiSource);
  EXPECT_EQ(Entries(SoundType::SFX), 2u);
  EXPECT_EQ(Sources(), 1u);
  // 0.1 + 0.1: the second play sounds over the first and does not restart it, although both use
  // one source.
  EXPECT_NEAR(Level(), 0.2f, 1e-3f);

  // Another clip while the layer is busy: a new source.
  auto third = player.PlaySound("sfx/b", SoundType::SFX, false);
  EXPECT_EQ(Entries(SoundType::SFX), 3u);
  EXPECT_EQ(Sources(), 2u);
  // 0.1 + 0.1 + 0.2.
  EXPECT_NEAR(Level(), 0.4f, 1e-3f);

  Frames(40);  // everything has ended
  EXPECT_EQ(Level(), 0.0f);
  auto reused = player.PlaySound("sfx/b", SoundType::SFX, false);
  // The first free entry in list order is taken, even though the third one played this very clip
  // before. Its path changes to the new clip.
  EXPECT_EQ(reused, first);
  EXPECT_EQ(reused->_audioClipPath, "sfx/b");
  EXPECT_EQ(Entries(SoundType::SFX), 3u);
  EXPECT_NEAR(Level(), 0.2f, 1e-3f);
}

TEST_F(SoundManagerTest, AReusedSharedSourceNoLongerAnswersForItsOldClip) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  player.PlaySound("sfx/a", SoundType::SFX, false);
  auto second = player.PlaySound("sfx/a", SoundType::SFX, false);
  Frames(40);
  // Entry 1 now plays b on the source that entry 2 (still named a) shares.
  player.PlaySound("sfx/b", SoundType::SFX, false);
  EXPECT_EQ(second->_audioClipPath, "sfx/a");
  EXPECT_TRUE(player.IsPlaying("sfx/b", SoundType::SFX));
  // The entry still named a sits on a source that is busy, but with b. Whether an entry plays
  // therefore depends on the clip its source holds, not just on the source being busy.
  EXPECT_FALSE(player.IsPlaying("sfx/a", SoundType::SFX));
  EXPECT_FLOAT_EQ(player.GetClipLength("sfx/a", SoundType::SFX), 0.5f);
  EXPECT_FLOAT_EQ(player.GetClipLength("sfx/b", SoundType::SFX), 0.25f);
  // Stopping a must leave the shared source alone while it plays b, hence the unchanged 0.2.
  player.StopSFX("sfx/a");
  EXPECT_NEAR(Level(), 0.2f, 1e-3f);
  player.StopSFX("sfx/b");
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(SoundManagerTest, PausedEntryStaysOutOfThePoolUntilUnpaused) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  auto paused = player.PlaySound("sfx/a", SoundType::SFX, false);
  paused->PauseClip();
  // Stopping the layer does not clear the pause, so the entry is still held and the next sound
  // gets another one.
  player.StopAllSoundsOnLayer(SoundType::SFX);
  EXPECT_TRUE(paused->_isPaused);
  auto other = player.PlaySound("sfx/b", SoundType::SFX, false);
  EXPECT_NE(other, paused);

  Frames(20);
  paused->UnPauseClip();  // plays the source's clip from the start
  EXPECT_NEAR(Level(), 0.1f, 1e-3f);
  Frames(40);
  // Once unpaused and played to its end, the entry is free again and comes first in the list.
  EXPECT_EQ(player.PlaySound("sfx/b", SoundType::SFX, false), paused);

  paused->MuteClip();
  Frames(1);  // voices take their source's gain at the end of the frame
  EXPECT_EQ(Level(), 0.0f);
  // Muting is not pausing. The clip lasts 0.25 seconds, so it is still sounding when it is unmuted
  // a frame later.
  EXPECT_FALSE(paused->_isPaused);
  paused->UnmuteClip();
  Frames(1);
  EXPECT_NEAR(Level(), 0.2f, 1e-3f);
}

TEST_F(SoundManagerTest, EffectStopsLeaveTheMusicPlaying) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  // A clip that was never played on the layer has length 0 and is not an error.
  EXPECT_EQ(player.GetClipLength("music/loop", SoundType::BGM), 0.0f);
  EXPECT_FALSE(player.IsPlaying("music/loop", SoundType::BGM));

  player.PlaySound("music/loop", SoundType::BGM, true);
  player.PlaySound("music/loop", SoundType::SFX, true);
  player.PlaySound("sfx/a", SoundType::SFX, false);
  // 0.15 for the music on its own layer, 0.3 for the same clip looping as an effect and 0.1 for a
  // make 0.55.
  EXPECT_NEAR(Level(), 0.3f * kHalf + 0.3f + 0.1f, 1e-3f);
  player.StopLoopSFX();
  EXPECT_NEAR(Level(), 0.3f * kHalf + 0.1f, 1e-3f);
  // The same path is playing as music, but StopSFX looks at the effects layer only.
  player.StopSFX("music/loop");
  player.StopSFX("sfx/a");
  EXPECT_NEAR(Level(), 0.3f * kHalf, 1e-3f);
  Frames(120);  // the loop wraps
  EXPECT_TRUE(player.IsPlaying("music/loop", SoundType::BGM));
  EXPECT_FLOAT_EQ(player.GetClipLength("music/loop", SoundType::BGM), 1.0f);
  player.StopAllSoundsOnLayer(SoundType::BGM);
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(SoundManagerTest, LayerVolumeSetsTheExposedParameterAsGiven) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  player.SetLayerVolume(SoundType::BGM, -12.25f);
  // 0.5 must come back as 0.5: the value goes to the mixer as it is, with no conversion from a
  // linear volume to decibels.
  player.SetLayerVolume(SoundType::SFX, 0.5f);
  float bgm = 0, sfx = 0;
  ASSERT_TRUE(player.masterMixer->GetFloat("BGM_Volume", bgm));
  ASSERT_TRUE(player.masterMixer->GetFloat("SFX_Volume", sfx));
  EXPECT_EQ(bgm, -12.25f);
  EXPECT_EQ(sfx, 0.5f);
}

TEST_F(SoundManagerTest, WithoutAMixerOrAGroupSoundsPlayUnroutedWithOneWarning) {
  Log::SetConsoleEnabled(false);
  SoundManagerPlayer& player = Player();
  EXPECT_FALSE(player.masterMixer);
  player.PlaySound("sfx/a", SoundType::SFX, false);
  player.PlaySound("sfx/b", SoundType::SFX, false);
  player.SetLayerVolume(SoundType::SFX, 0);
  // 0.1 + 0.2: without a mixer both effects are heard at full level.
  EXPECT_NEAR(Level(), 0.3f, 1e-3f);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2u);  // one for the layer, one for the volume
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "there is no mixer \"AudioMixer\""));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

  // A mixer that lacks the music group: music unrouted, effects routed.
  Object::DestroyImmediate(player.GetSceneObject());
  // Now the effects group is at half gain and there is no music group, the reverse of the default
  // mixer.
  WriteMixer(R"([{"name": "SFX", "volume": -6.0206}])", R"({"SFX_Volume": "Master/SFX"})");
  Frames(40);
  log_.Clear();
  Player().PlaySound("music/loop", SoundType::BGM, true);
  Player().PlaySound("sfx/a", SoundType::SFX, false);
  Player().PlaySound("sfx/b", SoundType::BGM, false);
  Log::SetConsoleEnabled(true);
  // The two sounds on the BGM layer are unrouted and stay at 0.3 and 0.2; a goes through the
  // effects group and is halved to 0.05.
  EXPECT_NEAR(Level(), 0.3f + 0.2f + 0.1f * kHalf, 1e-3f);
  // Two sounds were played on the layer without a group, but the warning comes once.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the mixer has no group \"BGM\""));
}

TEST_F(SoundManagerTest, ManyOverlappingPlaysKeepThePoolBounded) {
  WriteMixer();
  SoundManagerPlayer& player = Player();
  for (int i = 0; i < 100; ++i) player.PlaySound("sfx/a", SoundType::SFX, false);
  EXPECT_EQ(Entries(SoundType::SFX), SoundManagerPlayer::kMaxEntriesPerLayer);
  // The plays are all of one clip, so the entries share a single source however many there are.
  EXPECT_EQ(Sources(), 1u);
  EXPECT_GT(Level(), 1.0f - 1e-3f);  // the overlapping plays are all heard (clipped at full scale)

  // At the limit another clip takes over the first entry that plays one-shots.
  auto taken = player.PlaySound("sfx/b", SoundType::SFX, false);
  EXPECT_EQ(taken, player._layers[SoundType::SFX].front());
  EXPECT_EQ(Entries(SoundType::SFX), SoundManagerPlayer::kMaxEntriesPerLayer);
  // Only b is left: taking over the first entry changes the clip on the source the whole layer
  // shares, which ends the overlapping plays of a.
  EXPECT_NEAR(Level(), 0.2f, 1e-3f);

  // A layer full of paused sounds plays nothing more, and says so.
  for (auto& entry : player._layers[SoundType::SFX]) entry->PauseClip();
  Log::SetConsoleEnabled(false);
  // Paused entries are not taken over, so nothing can be handed out. Callers must be ready for a
  // null entry.
  EXPECT_EQ(player.PlaySound("sfx/a", SoundType::SFX, false), nullptr);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "sfx/a is not played"));
}

TEST_F(SoundManagerTest, AfterQuitThereIsNoInstanceUntilTheNextEngine) {
  WriteMixer();
  Engine();
  ASSERT_NE(SoundManagerPlayer::Instance(), nullptr);
  Engine().Quit();
  EXPECT_EQ(SoundManagerPlayer::Instance(), nullptr);
  EXPECT_TRUE(log_.Contains(
      LogLevel::Warning, "[Singleton] SoundManagerPlayer already destroyed on application quit. Won't create again"));
  // The refusal after quitting lasts only until another engine starts.
  RestartEngine();
  EXPECT_NE(SoundManagerPlayer::Instance(), nullptr);
}

// Two sound buttons on a canvas, one for each play type, tapped with the pointer.
TEST_F(SoundManagerTest, SoundButtonsPlayOnPressDownOrOnClick) {
  WriteMixer();
  // Builds one button as stage JSON. Play type 0 sounds on the press and 1 on the click; y moves
  // the button up from the canvas centre.
  auto button = [](const char* name, int type, const char* sound, int y) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100],
         "anchoredPosition": [0, )" +
           std::to_string(y) + R"(]},
        {"type": "Image", "raycastTarget": true},
        {"type": "CommonSoundButton", "m_soundPlayType": )" +
           std::to_string(type) + R"(, "m_commonSound": ")" + sound + R"("}]})";
  };
  WriteStage("Buttons", R"({"objects": [{"name": "UI", "components": [{"type": "Canvas",
      "referenceResolution": [720, 1280]}], "children": [)" +
                            button("Down", 0, "sfx/a", 0) + "," + button("Click", 1, "sfx/b", 300) + "]}]}");
  WriteBuildList(R"({"stages": ["Buttons"]})");
  Engine().GetStages().Load("Buttons");
  Frames(1);

  // Taps and tells whether either clip was playing after the press, before the release that makes
  // it a click.
  auto tap = [this](Vector2 at) {
    Input::Queue(InputEvent::PointerDown(at));
    Frames(1);
    const bool onDown = SoundManagerPlayer::Instance()->IsPlaying("sfx/a", SoundType::SFX) ||
                        SoundManagerPlayer::Instance()->IsPlaying("sfx/b", SoundType::SFX);
    Input::Queue(InputEvent::PointerUp(at));
    Frames(1);
    return onDown;
  };
  SoundManagerPlayer& player = Player();
  // The centre of the 720 by 1280 canvas, where the first button lies.
  EXPECT_TRUE(tap({360, 640}));
  EXPECT_EQ(Entries(SoundType::SFX), 1u);  // once, on the press, not again on the click
  EXPECT_TRUE(player.IsPlaying("sfx/a", SoundType::SFX));

  // Lets a run out; otherwise it would still be playing and tap would report a sound on the press.
  Frames(40);
  // 640 + 300 = 940 is the second button, which stays silent until the release.
  EXPECT_FALSE(tap({360, 940}));
  EXPECT_TRUE(player.IsPlaying("sfx/b", SoundType::SFX));
  EXPECT_FALSE(player.IsPlaying("sfx/a", SoundType::SFX));
}

}  // namespace
