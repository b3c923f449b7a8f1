/*
 * Drives the game's sound object frame by frame and reads back volumes and states from the audio
 * engine. Test sounds are registered under fixed names, then each test makes requests and steps
 * update by hand, so the fades follow the time passed in. Music goes through two track ids: a new
 * track fades in under FadeInTrack and moves to FadeOutTrack when its second is over. A stopped
 * sound is recognised by the engine answering ERROR for its id, which is why tests copy an id
 * before the call that clears it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Resources.h"
#include "app/Sound.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "services/Statistics.h"

using engine::AudioEngine;
using engine::AudioState;

namespace qm_test {
std::string WriteTestWav(const std::string& name, float seconds);  // tests/engine/AudioTest.cpp
}

namespace {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is a member of the fixture, so the global pointer to it has to be cleared again
    // in TearDown.
    g_Resources = &registry;
    for (const char* name : {"music_a", "music_b", "music_c", "Fall", "sound_Beep_0_1", "sound_menu_click"}) {
      registry.LoadResource(name, qm_test::WriteTestWav(name, 0.3f).c_str(), RESOURCE_SOUND);
    }
    sound.Init();
  }
  void TearDown() override {
    SetSoundSwitches(nullptr, nullptr);
    g_Resources = nullptr;
  }

  // Runs the sound's frame for this many seconds in steps of 1/32 s (exact in binary,
  // so a fade of one second ends on the frame it should).
  void Run(float seconds, float step = 1.0f / 32) {
    // Adding 0.5 rounds to the nearest whole number of steps, so a quotient slightly below a whole
    // number does not lose its last step.
    for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) sound.update(step);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) sound.update(1.0f / 60);
  }
  static float Volume(int id) { return AudioEngine::getVolume(id); }

  c_Resources registry;
  c_Sound sound;
};

TEST_F(SoundTest, CrossFadeFollowsItsCurves) {
  sound.SetAmbient("music_a", 80);
  int a = sound.FadeInTrack;
  ASSERT_GE(a, 0);
  EXPECT_FLOAT_EQ(Volume(a), 0.0f) << "a new track starts silent";
  Run(1.0f);
  EXPECT_FLOAT_EQ(Volume(a), 0.8f);
  EXPECT_EQ(sound.FadeOutTrack, a) << "once faded in, the track is the one playing";
  EXPECT_EQ(sound.FadeInTrack, -1);
  EXPECT_EQ(sound.FadeTime, 0.0f);

  sound.SetAmbient("music_b", 60);
  int b = sound.FadeInTrack;
  EXPECT_EQ(sound.FadeOutStartVolume, 80);
  struct Instant {
    float elapsed, incoming, outgoing;
  } instants[] = {
      {0.25f, 0.15f, 0.8f},  // outgoing: (2 * 0.75 - 0.5) * 0.8
      {0.5f, 0.3f, 0.4f},
      {0.625f, 0.375f, 0.2f},
      {0.75f, 0.45f, 0.0f},  // silent after the first 0.75 s
      {0.875f, 0.525f, 0.0f},
  };
  float done = 0;
  for (const Instant& at : instants) {
    // Runs only the time since the previous instant. The incoming track rises in a straight line,
    // so at 0.625 s it is at 0.625 x 0.6 = 0.375; the outgoing one has 0.375 s left and is at (2 x
    // 0.375 - 0.5) x 0.8 = 0.2.
    Run(at.elapsed - done);
    done = at.elapsed;
    EXPECT_NEAR(Volume(b), at.incoming, 1e-4) << "at " << at.elapsed;
    EXPECT_NEAR(Volume(a), at.outgoing, 1e-4) << "at " << at.elapsed;
    EXPECT_EQ(AudioEngine::getState(a), AudioState::PLAYING) << "at " << at.elapsed;
  }
  Run(1.0f - done);
  EXPECT_FLOAT_EQ(Volume(b), 0.6f);
  EXPECT_EQ(AudioEngine::getState(a), AudioState::ERROR) << "the old track is stopped after 1 s";
  EXPECT_EQ(sound.FadeOutTrack, b);
  EXPECT_EQ(sound.MusicName, "music_b");
}

TEST_F(SoundTest, FadingOutNeverRaisesTheOutgoingTrack) {
  sound.SetAmbient("music_a", 50);
  Run(1.0f);
  int a = sound.FadeOutTrack;
  sound.SetAmbient("music_b", 50);
  sound.update(0.1f);  // (2 * 0.9 - 0.5) * 0.5 would be 0.65
  // The factor 2 x remaining - 0.5 is above 1 until 0.75 s remain, so the old track holds its
  // level for the first quarter second.
  EXPECT_NEAR(Volume(a), 0.5f, 1e-4);
}

TEST_F(SoundTest, AskingForTheSameTrackChangesNothingEvenDuringAFade) {
  sound.SetAmbient("music_a", 80);
  int a = sound.FadeInTrack;
  sound.update(0.3f);
  sound.SetAmbient("music_a", 40);
  EXPECT_EQ(sound.FadeInTrack, a);
  EXPECT_EQ(sound.MusicVolume, 80);
  // FadeTime counts down from 1, so 1 - 0.3 = 0.7 shows that the repeated request did not restart
  // the fade; its volume of 40 is ignored too.
  EXPECT_NEAR(sound.FadeTime, 0.7f, 1e-4);
}

TEST_F(SoundTest, SecondRequestDuringAFadeStopsTheOldTrackAndFadesTheNewOneFromWhereItWas) {
  // From silence: the first track is 0.3 s into its fade-in when the second comes.
  sound.SetAmbient("music_a", 80);
  int a = sound.FadeInTrack;
  sound.update(0.3f);
  sound.SetAmbient("music_b", 60);
  int b = sound.FadeInTrack;
  EXPECT_EQ(sound.FadeOutTrack, a);
  EXPECT_EQ(sound.FadeOutStartVolume, 24) << "0.3 of 80 %";
  EXPECT_NEAR(sound.FadeTime, 1.0f, 1e-6);

  // Again 0.3 s later: the first track goes at once, the second fades out from 18 %.
  sound.update(0.3f);
  EXPECT_NEAR(Volume(b), 0.18f, 1e-4);
  sound.SetAmbient("music_c", 70);
  int c = sound.FadeInTrack;
  // A third track pushes out the oldest: the one that was fading out is stopped at once, and the
  // one fading in takes its place.
  EXPECT_EQ(AudioEngine::getState(a), AudioState::ERROR);
  EXPECT_EQ(sound.FadeOutTrack, b);
  EXPECT_EQ(sound.FadeOutStartVolume, 18);
  Run(0.5f);
  EXPECT_NEAR(Volume(b), 0.09f, 1e-4);
  EXPECT_NEAR(Volume(c), 0.35f, 1e-4);
  Run(0.5f);
  EXPECT_EQ(AudioEngine::getState(b), AudioState::ERROR);
  EXPECT_FLOAT_EQ(Volume(c), 0.7f);
}

TEST_F(SoundTest, NullTrackFadesTheMusicOutAndStopsIt) {
  sound.SetAmbient("music_a", 80);
  Run(1.0f);
  int a = sound.FadeOutTrack;
  sound.SetAmbient(nullptr, 0);
  EXPECT_EQ(sound.FadeInTrack, -1);
  Run(0.5f);
  EXPECT_NEAR(Volume(a), 0.4f, 1e-4);
  Run(0.25f);
  // The outgoing curve reaches zero at 0.75 s, but the track is stopped only when the whole second
  // is over.
  EXPECT_NEAR(Volume(a), 0.0f, 1e-4);
  EXPECT_EQ(AudioEngine::getState(a), AudioState::PLAYING) << "silent but not yet stopped";
  Run(0.25f);
  EXPECT_EQ(AudioEngine::getState(a), AudioState::ERROR);
  EXPECT_EQ(sound.FadeOutTrack, -1);

  sound.SetAmbient("music_a", 80);
  EXPECT_GE(sound.FadeInTrack, 0) << "the faded-out track can be asked for again";
}

TEST_F(SoundTest, FallingSoundGlidesOnePercentPerFrame) {
  sound.SetFall(80, "Fall");
  int fall = sound.Fall;
  ASSERT_GE(fall, 0);
  EXPECT_FLOAT_EQ(Volume(fall), 0.0f);
  // At one per cent a frame, 79 frames reach 0.79 and the 80th reaches the 80 asked for.
  Frames(79);
  EXPECT_NEAR(Volume(fall), 0.79f, 1e-5);
  Frames(1);
  EXPECT_NEAR(Volume(fall), 0.80f, 1e-5);
  sound.update(0.5f);  // a long frame glides no faster
  EXPECT_NEAR(Volume(fall), 0.80f, 1e-5);
  sound.SetFall(80, "Fall");
  EXPECT_EQ(sound.Fall, fall) << "a playing falling sound is kept";

  // Asking for 0 without a name ends the sound gently: it glides down from 80, is still playing at
  // 1 per cent, and is stopped when the 80th frame reaches 0.
  sound.SetFall(0, nullptr);
  Frames(79);
  EXPECT_NEAR(Volume(fall), 0.01f, 1e-5);
  EXPECT_EQ(AudioEngine::getState(fall), AudioState::PLAYING);
  Frames(1);
  EXPECT_EQ(AudioEngine::getState(fall), AudioState::ERROR);
  EXPECT_EQ(sound.Fall, -1);
}

TEST_F(SoundTest, SoundSwitchSilencesEffectsButNotMusic) {
  bool soundOn = false, musicOn = true;
  SetSoundSwitches([&] { return soundOn; }, [&] { return musicOn; });
  EXPECT_EQ(sound.playSound("sound_menu_click", 100), -1);
  sound.SetBeep("sound_Beep_0_1", 40);
  EXPECT_EQ(sound.Beep, -1);
  sound.SetFall(70, "Fall");
  EXPECT_EQ(sound.Fall, -1);
  sound.SetAmbient("music_a", 80);
  EXPECT_GE(sound.FadeInTrack, 0);

  soundOn = true;
  musicOn = false;
  int id = sound.playSound("sound_menu_click", 100);
  EXPECT_GE(id, 0);
  EXPECT_TRUE(sound.IsPlaying(id));
  EXPECT_FLOAT_EQ(Volume(id), 1.0f);
  sound.SetAmbient("music_b", 80);
  EXPECT_EQ(sound.FadeInTrack, -1) << "with music off no new track starts";
  musicOn = true;
  // A repeat of the current track is ignored, so the request refused above must not have made
  // music_b the current one.
  sound.SetAmbient("music_b", 80);
  EXPECT_GE(sound.FadeInTrack, 0) << "music back on: the same request starts the track";
}

// The switch turned off while the waterfall and the beeper loop: both stop, and stay
// silent while the game keeps asking for them (the falling sound after every step); on
// again, the next request starts them.
TEST_F(SoundTest, SwitchingEffectsOffStopsTheLoopsThatPlay) {
  bool soundOn = true;
  SetSoundSwitches([&] { return soundOn; }, nullptr);
  sound.SetFall(70, "Fall");
  sound.SetBeep("sound_Beep_0_1", 40);
  Frames(30);
  const int fall = sound.Fall, beep = sound.Beep;
  ASSERT_EQ(AudioEngine::getState(fall), AudioState::PLAYING);
  ASSERT_EQ(AudioEngine::getState(beep), AudioState::PLAYING);

  soundOn = false;
  // Twelve requests come during these 120 frames, one every ten, and none may start the loop again
  // while the switch is off.
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 10 == 0) sound.SetFall(70, "Fall");
    Frames(1);
  }
  EXPECT_EQ(AudioEngine::getState(fall), AudioState::ERROR) << "the falling loop stopped";
  EXPECT_EQ(AudioEngine::getState(beep), AudioState::ERROR) << "the beep stopped";
  EXPECT_EQ(sound.Fall, -1);
  EXPECT_EQ(sound.Beep, -1);
  EXPECT_EQ(sound.FallVolume, 0);

  soundOn = true;
  sound.SetFall(70, "Fall");
  ASSERT_GE(sound.Fall, 0);
  // Ten frames give 10 per cent. Had the 30 reached before the switch-off been kept, the glide
  // would go on from there.
  Frames(10);
  EXPECT_EQ(sound.FallVolume, 10) << "it glides in again from silence";
}

TEST_F(SoundTest, UnregisteredNamesPlayNothingAndAreReported) {
  ClearSentStatistics();
  EXPECT_EQ(sound.playSound("sound_never_registered", 100), -1);
  EXPECT_EQ(sound.playSound(nullptr, 100), -1);
  // Two requests fail but one report is sent: a null name is refused without a report.
  ASSERT_EQ(CountSentStatistics("NoSoundName"), 1);
  EXPECT_EQ(SentStatistics().back().value, "sound_never_registered");
  EXPECT_TRUE(SentStatistics().back().isText);

  sound.SetAmbient("music_never_registered", 80);
  sound.SetBeep("beep_never_registered", 40);
  sound.SetFall(50, "fall_never_registered");
  EXPECT_EQ(sound.FadeInTrack, -1);
  EXPECT_EQ(sound.Beep, -1);
  EXPECT_EQ(sound.Fall, -1);
  Frames(60);
  EXPECT_EQ(sound.FallVolume, 0) << "nothing glides without a falling sound";
}

TEST_F(SoundTest, BeepReplacesItselfAndStopMusicStopsEverythingLooping) {
  sound.SetBeep("sound_Beep_0_1", 40);
  int first = sound.Beep;
  EXPECT_FLOAT_EQ(Volume(first), 0.4f);
  sound.SetBeep("sound_Beep_0_1", 40);
  // Unlike SetFall and SetAmbient, SetBeep with the name already playing starts the sound anew and
  // stops the old one.
  EXPECT_EQ(AudioEngine::getState(first), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(sound.Beep), AudioState::PLAYING);
  sound.SetBeep(nullptr, 0);
  EXPECT_EQ(sound.Beep, -1);

  sound.SetAmbient("music_a", 80);
  Run(1.0f);
  sound.SetAmbient("music_b", 80);
  sound.SetFall(60, "Fall");
  // The ids are copied in the middle of a cross-fade, with both tracks and the falling sound
  // present, because StopMusic sets the fields to -1.
  int a = sound.FadeOutTrack, b = sound.FadeInTrack, fall = sound.Fall;
  sound.StopMusic();
  for (int id : {a, b, fall}) EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  EXPECT_EQ(sound.FadeOutTrack, -1);
  EXPECT_EQ(sound.FadeInTrack, -1);
  EXPECT_EQ(sound.Fall, -1);
  EXPECT_TRUE(sound.MusicName.empty());
}

TEST_F(SoundTest, PauseAndResumeReachEverySound) {
  int id = sound.playSound("sound_menu_click", 100);
  sound.SetAmbient("music_a", 80);
  sound.Pause();
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  EXPECT_EQ(AudioEngine::getState(sound.FadeInTrack), AudioState::PAUSED);
  // A paused sound does not count as playing.
  EXPECT_FALSE(sound.IsPlaying(id));
  sound.Resume();
  EXPECT_EQ(AudioEngine::getState(sound.FadeInTrack), AudioState::PLAYING);
}

}  // namespace
