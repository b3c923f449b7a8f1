#pragma once
// All of the game's sound: one-shot effects, one music track at a time with a
// one-second cross-fade, one looping warning beep, and one looping falling sound
// whose volume glides one percent per frame. Sounds are played by the names that
// scene definitions register (g_Resources). Volumes are in percent.

#include <functional>
#include <string>

class c_Sound {
 public:
  c_Sound() = default;
  ~c_Sound();
  c_Sound(const c_Sound&) = delete;
  c_Sound& operator=(const c_Sound&) = delete;

  void Init();

  // Plays the named sound once; its audio id, or -1 when nothing plays.
  int playSound(const char* name, int volume);
  bool IsPlaying(int id) const;
  // Cross-fades to the named track; a null name fades the music out.
  void SetAmbient(const char* name, int volume);
  void StopMusic();
  void SetBeep(const char* name, int volume);
  // A target above 0 starts (or keeps) the looping falling sound and glides it there.
  void SetFall(int target, const char* name);
  // Stops the beep and the falling sound at once.
  void StopLoopingEffects();
  void Pause();
  void Resume();
  // Once per frame: the music fade and the falling sound's glide.
  void update(float dt);

  std::string MusicName;   // the track asked for last
  int FadeOutTrack = -1;   // the outgoing track; once a fade ends, the one playing
  int FadeInTrack = -1;    // the incoming track during a cross-fade
  int MusicVolume = 0;     // target of the incoming track
  float FadeTime = 0;      // seconds left of the cross-fade
  int FadeOutStartVolume = 0;
  int Beep = -1;
  int Fall = -1;
  int FallTarget = 0;
  int FallVolume = 0;
};

extern c_Sound* g_Sound;

// The player's sound and music switches live in the progress record. Until it
// exists (or while these are not set) both count as on.
void SetSoundSwitches(std::function<bool()> soundOn, std::function<bool()> musicOn);
bool IsSoundOn();
bool IsMusicOn();
