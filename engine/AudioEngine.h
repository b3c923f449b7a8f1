#pragma once
// Sound for the game on SDL_mixer: every sound plays on its own mixer channel, so two
// music tracks can cross-fade. An effect is a decoded chunk; a music track is read from
// its file while it plays, into the channel it holds.
// Each play gets a fresh id; an id whose sound has ended (and whose channel may now
// carry another sound) controls nothing. Paths are resource paths (FileUtils).
//
// The device opens on first use. When it cannot be opened every call is a harmless
// no-op (ids are -1) after one logged error.

#include <string>

namespace engine {

enum class AudioState {
  ERROR = -1,       // no such sound (never played, ended or stopped)
  INITIALIZING = 0, // not used: sounds load before they play
  PLAYING = 1,
  PAUSED = 2,
};

class AudioEngine {
 public:
  static constexpr int INVALID_AUDIO_ID = -1;
  static constexpr int CHANNEL_COUNT = 32;

  // Plays the sound once, or for ever with `loop`; volume 0..1. -1 on failure.
  static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
  // Plays a music track for ever, read from its file as it plays (a PCM WAV file; any
  // other sound is decoded whole as play2d does). Nothing of it stays once it stops.
  // The id works with every call below.
  static int playMusic(const std::string& path, float volume = 1.0f);
  static void setVolume(int audioId, float volume);
  // The volume last set for the sound (0..1); 0 for an unknown id.
  static float getVolume(int audioId);
  static AudioState getState(int audioId);
  static void stop(int audioId);
  static void stopAll();
  static void pause(int audioId);
  static void resume(int audioId);
  static void pauseAll();
  static void resumeAll();

  // Loads the sound into the cache so that its first play does not wait for the file.
  // False (after one logged error naming the file) when it cannot be read or decoded.
  static bool preload(const std::string& path);
  // Decodes the sound file as play would (through the mixer, a silent one when there is
  // no device) and lets it go: false, with what is wrong, when it cannot be played.
  static bool checkDecodes(const std::string& path, std::string& problem);
  static bool isCached(const std::string& path);
  static void uncache(const std::string& path);
  // Stops everything and drops every cached sound.
  static void uncacheAll();

  // Opens the device if it is not open yet; false when there is no usable device.
  static bool isAvailable();
  // Shuts the device down and forgets everything; a later call opens it again.
  static void end();
};

}  // namespace engine
