#include "app/Sound.h"

#include <algorithm>

#include "app/Resources.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "services/Statistics.h"

using engine::AudioEngine;

c_Sound* g_Sound = nullptr;

namespace {

struct Switches {
  std::function<bool()> soundOn;
  std::function<bool()> musicOn;
};

// Built on first use, so the switches can be set or read even while other globals are still being
// constructed.
Switches& switches() {
  static Switches s;
  return s;
}

// The registered path of a sound name, or null.
const c_Resource* Registered(const char* name) {
  if (!name || !g_Resources) return nullptr;
  return g_Resources->FindResourceByName(name);
}

float Fraction(int percent) { return static_cast<float>(percent) / 100.0f; }

}  // namespace

void SetSoundSwitches(std::function<bool()> soundOn, std::function<bool()> musicOn) {
  switches().soundOn = std::move(soundOn);
  switches().musicOn = std::move(musicOn);
}

bool IsSoundOn() { return !switches().soundOn || switches().soundOn(); }

bool IsMusicOn() { return !switches().musicOn || switches().musicOn(); }

c_Sound::~c_Sound() {
  AudioEngine::uncacheAll();
  AudioEngine::end();
}

// Forgets the ids without stopping what they stand for; a loop still playing would then be out of
// reach of StopMusic and SetBeep.
void c_Sound::Init() {
  MusicName.clear();
  FadeOutTrack = -1;
  FadeInTrack = -1;
  MusicVolume = 0;
  FadeTime = 0;
  FadeOutStartVolume = 0;
  Beep = -1;
  Fall = -1;
  FallTarget = 0;
  FallVolume = 0;
}

int c_Sound::playSound(const char* name, int volume) {
  // The switch is tested before the lookup, so a muted game reports no missing names.
  if (!name || !IsSoundOn()) return -1;
  const c_Resource* sound = Registered(name);
  if (!sound) {
    SendStatistic("NoSoundName", name);
    return -1;
  }
  return AudioEngine::play2d(sound->Path, false, Fraction(volume));
}

bool c_Sound::IsPlaying(int id) const { return AudioEngine::getState(id) == engine::AudioState::PLAYING; }

void c_Sound::SetAmbient(const char* name, int volume) {
  if (name && MusicName == name) return;
  FadeTime = 1.0f;
  if (FadeInTrack != -1) {
    // A cross-fade was still running: its outgoing track goes at once and the
    // incoming one fades out from where it got to.
    if (FadeOutTrack != -1) AudioEngine::stop(FadeOutTrack);
    FadeOutTrack = FadeInTrack;
    FadeInTrack = -1;
  }
  if (FadeOutTrack != -1) {
    // The small margin keeps a volume set as 0.24 from reading back as 23 %.
    FadeOutStartVolume = static_cast<int>(AudioEngine::getVolume(FadeOutTrack) * 100.0f + 0.001f);
  }
  const c_Resource* track = Registered(name);
  if (name && IsMusicOn() && track) {
    MusicVolume = volume;
    MusicName = name;
    FadeInTrack = AudioEngine::playMusic(track->Path, 0.0f);
  } else {
    // Nothing new plays, so a later request for the fading track must start it again.
    MusicName.clear();
  }
}

// Cuts the music and the falling sound at once, without a fade, and leaves the beep alone.
// Clearing MusicName lets the same track be asked for again.
void c_Sound::StopMusic() {
  AudioEngine::stop(FadeOutTrack);
  AudioEngine::stop(FadeInTrack);
  AudioEngine::stop(Fall);
  FadeOutTrack = -1;
  FadeInTrack = -1;
  Fall = -1;
  FallVolume = 0;
  FallTarget = 0;
  MusicName.clear();
}

void c_Sound::SetBeep(const char* name, int volume) {
  if (Beep != -1) {
    AudioEngine::stop(Beep);
    Beep = -1;
  }
  if (!name || !IsSoundOn()) return;
  if (const c_Resource* sound = Registered(name)) Beep = AudioEngine::play2d(sound->Path, true, Fraction(volume));
}

void c_Sound::StopLoopingEffects() {
  if (Beep != -1) AudioEngine::stop(Beep);
  if (Fall != -1) AudioEngine::stop(Fall);
  Beep = -1;
  Fall = -1;
  FallTarget = 0;
  FallVolume = 0;
}

void c_Sound::SetFall(int target, const char* name) {
  if (!IsSoundOn()) {
    // Effects switched off while the falling sound played: it goes at once.
    StopLoopingEffects();
    return;
  }
  if (target != 0) {
    if (Fall == -1) {
      const c_Resource* sound = Registered(name);
      if (!sound) return;
      Fall = AudioEngine::play2d(sound->Path, true, Fraction(FallVolume));
      if (Fall == -1) return;
    }
    FallTarget = target;
  } else if (Fall != -1) {
    FallTarget = 0;
  }
}

void c_Sound::Pause() { AudioEngine::pauseAll(); }

void c_Sound::Resume() { AudioEngine::resumeAll(); }

void c_Sound::update(float dt) {
  // With effects off nothing of them plays, the loops started before included, however
  // the switch was turned.
  if ((Beep != -1 || Fall != -1) && !IsSoundOn()) StopLoopingEffects();

  if (FadeTime != 0) {
    float t = FadeTime - dt;
    FadeTime = t;
    float target = Fraction(MusicVolume);
    if (FadeInTrack != -1) AudioEngine::setVolume(FadeInTrack, std::min((1.0f - t) * target, target));
    if (FadeOutTrack != -1) {
      // Silent after the first 0.75 s; never louder than where it started.
      float start = Fraction(FadeOutStartVolume);
      AudioEngine::setVolume(FadeOutTrack, std::clamp((2.0f * t - 0.5f) * start, 0.0f, start));
    }
    if (t <= 0) {
      if (FadeInTrack != -1) AudioEngine::setVolume(FadeInTrack, target);
      if (FadeOutTrack != -1) {
        AudioEngine::setVolume(FadeOutTrack, 0.0f);
        AudioEngine::stop(FadeOutTrack);
      }
      FadeTime = 0;
      FadeOutTrack = FadeInTrack;
      FadeInTrack = -1;
    }
  }

  // The falling sound glides one percent per frame, whatever the frame's length.
  if (FallVolume > FallTarget) {
    --FallVolume;
    if (FallVolume == 0) {
      AudioEngine::stop(Fall);
      Fall = -1;
    } else {
      AudioEngine::setVolume(Fall, Fraction(FallVolume));
    }
  }
  if (FallVolume < FallTarget) {
    ++FallVolume;
    AudioEngine::setVolume(Fall, Fraction(FallVolume));
  }
}
