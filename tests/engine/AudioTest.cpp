/*
 * Plays small generated tones through AudioEngine on a driver without real output and checks the
 * states, volumes and ids that come back. WriteTestWav makes the input, a square wave of known
 * height, so the music test can compare what leaves the mixer with 3000 and 1500. The fixture
 * opens the engine and closes it again around a test, since the engine is static and shared by the
 * tests. Failure tests swap the log sink through CapturedErrors and count lines. For loudness,
 * listen runs on the audio thread and hands its peak to the test through g_Loudest.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/Log.h"

using engine::AudioEngine;
using engine::AudioState;

namespace qm_test {

// Every test of this binary plays sound on SDL's dummy driver, also when the runner
// did not set it (an SDL_AUDIODRIVER already set is kept).
const bool kDummyAudioDriver = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

// Writes a short mono 16-bit WAV tone into the test's temporary folder and returns
// its absolute path (shared with the sound and registry tests).
std::string WriteTestWav(const std::string& name, float seconds) {
  const uint32_t rate = 22050;
  // The length is cut to whole samples: 0.5 s gives 11025, while 0.05 s gives 1102 out of 1102.5.
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> pcm(samples);
  // Fifty samples make one period, 25 high and 25 low, so even a 0.02 s tone of 441 samples
  // reaches both 3000 and -3000 several times.
  for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i % 50 < 25) ? 3000 : -3000);
  // Per process: ctest runs tests side by side, each rewriting its own files.
  std::string path = testing::TempDir() + "qm_audio_" + std::to_string(getpid()) + "_" + name + ".wav";
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t dataBytes = samples * 2;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte head: 4 bytes for WAVE, 24 for the format chunk and 8
  // for the head of the data chunk make 36. A 0.5 s tone has 22050 data bytes, so 22086 is
  // written.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // One channel of 2 bytes a sample gives 44100 bytes a second; the field after it is the size of
  // one frame, 2.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  // The stream closes as the function returns, so the caller finds the complete file.
  return path;
}

}  // namespace qm_test

namespace {

// Takes over the log sink for as long as it lives and keeps warnings and worse; meanwhile nothing
// reaches the previous sink. The installed lambda holds this object's address, so the object must
// stay where it was built, and nested captures must end in reverse order to put the right sink
// back.
struct CapturedErrors {
  CapturedErrors() {
    previous = engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warning) lines.push_back(line);
    });
  }
  ~CapturedErrors() { engine::setLogSink(previous); }
  int countContaining(const std::string& text) const {
    int n = 0;
    // A line adds one however often the text occurs in it.
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
  engine::LogSink previous;
};

class AudioEngineTest : public testing::Test {
 protected:
  // When this assertion fails, GoogleTest skips the test body but still calls TearDown, so end()
  // also has to work on an engine that did not open.
  void SetUp() override {
    ASSERT_TRUE(AudioEngine::isAvailable()) << "the dummy audio driver must open";
    tone = qm_test::WriteTestWav("tone", 0.5f);
  }
  void TearDown() override { AudioEngine::end(); }
  std::string tone;
};

TEST_F(AudioEngineTest, PlayingSoundReportsStateAndVolume) {
  // Looped, so the half-second tone cannot run out while its states are being checked.
  int id = AudioEngine::play2d(tone, true, 0.5f);
  ASSERT_GE(id, 0);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
  AudioEngine::setVolume(id, 2.0f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f) << "volumes are clamped to 0..1";
  AudioEngine::setVolume(id, -1.0f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);

  AudioEngine::pause(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  AudioEngine::resume(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);

  int other = AudioEngine::play2d(tone, true);
  // The first sound was resumed just above, so finding it paused again can come only from
  // pauseAll.
  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  EXPECT_EQ(AudioEngine::getState(other), AudioState::PAUSED);
  AudioEngine::resumeAll();
  EXPECT_EQ(AudioEngine::getState(other), AudioState::PLAYING);

  AudioEngine::stop(id);
  // ERROR is what an id reports once it names no sound any more; a stopped sound has no state of
  // its own here.
  EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(other), AudioState::PLAYING);
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getState(other), AudioState::ERROR);
}

// A run of the program that played sound takes the sound down with it: sound played
// after it in the same process (the next run, the next test) pauses and resumes.
TEST_F(AudioEngineTest, SoundAfterARunThatUsedItStillPausesAndResumes) {
  {
    // The inner scope destroys the application before the engine is used again, and the limit of
    // two frames lets run() return by itself.
    engine::ApplicationOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 48;
    options.frames = 2;
    engine::Application app(options);
    const std::string sound = tone;
    // The sound starts inside the run and loops, so it is still playing when the application shuts
    // down.
    app.createFirstScene = [sound]() -> engine::Scene* {
      AudioEngine::play2d(sound, true, 0.5f);
      return engine::Scene::create();
    };
    ASSERT_EQ(app.run(), 0);
  }
  ASSERT_TRUE(AudioEngine::isAvailable());
  const int id = AudioEngine::play2d(tone, true);
  AudioEngine::pause(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  AudioEngine::resume(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, StaleIdDoesNotControlTheSoundNowOnItsChannel) {
  int first = AudioEngine::play2d(tone, true, 0.7f);
  AudioEngine::stop(first);
  int second = AudioEngine::play2d(tone, true, 0.7f);  // takes the freed channel
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  AudioEngine::setVolume(first, 0.1f);
  AudioEngine::stop(first);
  AudioEngine::pause(first);
  EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(second), 0.7f);
  EXPECT_EQ(AudioEngine::getState(first), AudioState::ERROR);
}

TEST_F(AudioEngineTest, OneShotSoundEndsOnItsOwnAndItsIdGoesStale) {
  std::string blip = qm_test::WriteTestWav("blip", 0.05f);
  int id = AudioEngine::play2d(blip);
  ASSERT_GE(id, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The end of a sound depends on the audio thread, so the state is polled. The loop also ends at
  // the deadline, which is why the state is checked once more below it.
  while (AudioEngine::getState(id) != AudioState::ERROR && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  // The expired id is stopped while a new sound plays, so an id that had come back to life would
  // silence that sound.
  int next = AudioEngine::play2d(tone, true);
  AudioEngine::stop(id);
  EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, UnreadableFilesPlayNothingAndAreReportedOnce) {
  std::string dir = testing::TempDir() + "qm_" + std::to_string(getpid()) + "_";
  std::string garbage = dir + "qm_audio_garbage.wav";
  std::ofstream(garbage, std::ios::binary) << "RIFF\x10\0\0\0WAVEnot really a sound";
  std::string empty = dir + "qm_audio_empty.wav";
  std::ofstream(empty, std::ios::binary).flush();
  std::string truncated = dir + "qm_audio_truncated.wav";
  {
    std::ifstream in(tone, std::ios::binary);
    // The WAV header is 44 bytes long, so 30 bytes break off inside the format chunk, before any
    // sample data.
    std::vector<char> head(30);
    in.read(head.data(), 30);
    std::ofstream(truncated, std::ios::binary).write(head.data(), 30);
  }
  for (const std::string& path : {dir + "qm_audio_absent.wav", garbage, empty, truncated}) {
    SCOPED_TRACE(path);
    // A fresh capture for each path makes the count start at zero. The four calls below share one
    // report, so a failure met by play2d has to be remembered for playMusic and preload too.
    CapturedErrors errors;
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(path, true), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::playMusic(path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::preload(path));
    EXPECT_EQ(errors.countContaining(path), 1) << "one error naming the file";
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

// The loudest sample the mixer put out since the last reset, seen on the audio thread.
std::atomic<int> g_Loudest{0};
// SDL_mixer calls this with each finished buffer; length is in bytes, hence half as many 16-bit
// samples. Samples are widened to int before abs, as 32768 does not fit in 16 bits. Starting from
// the stored peak lets it grow over several buffers.
void listen(void*, Uint8* stream, int length) {
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  int loudest = g_Loudest.load();
  for (int i = 0; i < length / 2; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
  g_Loudest.store(loudest);
}

// Waits (at most a few seconds) until the mixer has put out at least one more buffer.
int loudestOfTheNextBuffers() {
  // No peak can be negative, so -1 marks that no buffer has passed yet: even a silent one raises
  // it to 0 and ends the wait.
  g_Loudest = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (g_Loudest.load() < 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The buffer waited for may have been mixed partly before the caller's last change, so its peak
  // is thrown away and a new one is gathered over 60 ms.
  g_Loudest = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  return g_Loudest.load();
}

// A music track is read from its file as it plays, round and round, and nothing of it
// is kept: what the mixer puts out is the file's samples, and silence once it stops.
TEST_F(AudioEngineTest, MusicIsReadFromItsFileAsItPlaysAndKeepsNothing) {
  // The hook goes in before the first measurement, which would otherwise wait out its deadline and
  // report 0 without having heard anything.
  Mix_SetPostMix(listen, nullptr);
  const std::string shortTrack = qm_test::WriteTestWav("short_track", 0.02f);
  EXPECT_EQ(loudestOfTheNextBuffers(), 0) << "nothing plays yet";
  const int id = AudioEngine::playMusic(shortTrack, 1.0f);
  ASSERT_GE(id, 0);
  EXPECT_FALSE(AudioEngine::isCached(shortTrack)) << "a streamed track is not decoded whole and kept";
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
  EXPECT_NEAR(loudestOfTheNextBuffers(), 3000, 2) << "the file's square wave";
  // Far past the track's 20 ms, it plays round again.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NEAR(loudestOfTheNextBuffers(), 3000, 2) << "the track loops";
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
  AudioEngine::setVolume(id, 0.5f);
  // Half of 3000; the wider margin leaves room for rounding in the volume scaling.
  EXPECT_NEAR(loudestOfTheNextBuffers(), 1500, 30) << "at half the volume";
  AudioEngine::pause(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
  EXPECT_EQ(loudestOfTheNextBuffers(), 0) << "paused";
  AudioEngine::resume(id);
  EXPECT_GT(loudestOfTheNextBuffers(), 0) << "resumed";
  AudioEngine::stop(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  EXPECT_EQ(loudestOfTheNextBuffers(), 0) << "stopped";
  // Its channel carries an ordinary sound afterwards, without the stream.
  const int next = AudioEngine::play2d(tone, true, 1.0f);
  ASSERT_GE(next, 0);
  // The stopped track was at half volume, so a full 3000 also shows that the new sound brings its
  // own volume.
  EXPECT_NEAR(loudestOfTheNextBuffers(), 3000, 2);
  AudioEngine::stopAll();
  Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(AudioEngineTest, PreloadCachesAndUncacheAllStopsWhatPlays) {
  EXPECT_TRUE(AudioEngine::preload(tone));
  EXPECT_TRUE(AudioEngine::isCached(tone));
  int id = AudioEngine::play2d(tone, true);
  // Dropping the cache must also end the sounds made from it, so the looping tone's id goes stale
  // here.
  AudioEngine::uncacheAll();
  EXPECT_FALSE(AudioEngine::isCached(tone));
  EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
  EXPECT_GE(AudioEngine::play2d(tone), 0) << "the sound loads again on its next play";
}

TEST_F(AudioEngineTest, AllChannelsBusyRefusesTheNextSoundOnly) {
  std::vector<int> ids;
  // Looped sounds keep their channels, so the engine stays full until the test stops one. The
  // indices 4 and 5 used below need at least six channels.
  for (int i = 0; i < AudioEngine::CHANNEL_COUNT; ++i) ids.push_back(AudioEngine::play2d(tone, true));
  for (int id : ids) ASSERT_GE(id, 0);
  CapturedErrors errors;
  EXPECT_EQ(AudioEngine::play2d(tone, true), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(errors.countContaining("busy"), 1);
  // One freed channel is enough for the next sound, and its neighbour keeps playing.
  AudioEngine::stop(ids[5]);
  EXPECT_GE(AudioEngine::play2d(tone, true), 0);
  EXPECT_EQ(AudioEngine::getState(ids[4]), AudioState::PLAYING);
}

// Stands outside the fixture, whose SetUp demands a working device. The engine is closed first so
// that its next use has to open a device under the changed driver name.
TEST(AudioEngineWithoutDevice, EveryCallIsAHarmlessNoOpAfterOneError) {
  AudioEngine::end();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The text is copied because setenv may invalidate what getenv returned; afterwards the old
  // pointer is only tested for null.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
  {
    CapturedErrors errors;
    std::string tone = qm_test::WriteTestWav("nodevice", 0.1f);
    EXPECT_EQ(AudioEngine::play2d(tone), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(tone, true, 0.5f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::preload(tone));
    AudioEngine::setVolume(0, 0.5f);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(0), AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getVolume(0), 0.0f);
    EXPECT_EQ(errors.lines.size(), 1u) << "one error for the missing device, not one per call";
  }
  // Closing again ends the failed session before the driver name is restored, so the check below
  // makes a new attempt to open the device.
  AudioEngine::end();
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_TRUE(AudioEngine::isAvailable()) << "the device opens again once a driver is there";
  AudioEngine::end();
}

}  // namespace
