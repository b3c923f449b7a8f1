#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

enum class Device { Closed, Open, Failed };

struct Voice {
  int channel = -1;
  float volume = 1.0f;
};

struct Mixer {
  Device device = Device::Closed;
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  // Files already reported as unreadable: one error per file, not one per play.
  std::unordered_set<std::string> unreadable;
  std::unordered_map<int, Voice> voices;
  std::vector<int> channelOwner;  // channel -> id of the sound on it, or -1
  int nextId = 0;
};

Mixer& mixer() {
  static Mixer m;
  return m;
}

bool open() {
  Mixer& m = mixer();
  if (m.device == Device::Open) return true;
  if (m.device == Device::Failed) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError("audio: no audio device (%s); the game runs without sound", SDL_GetError());
    m.device = Device::Failed;
    return false;
  }
  // The game's sounds are 22050 Hz recordings and are kept decoded once registered:
  // mixing at their own rate loses nothing and halves what the music costs in memory.
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logError("audio: cannot open the audio device (%s); the game runs without sound", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.device = Device::Failed;
    return false;
  }
  // Ogg support is optional: WAV needs no decoder library.
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(AudioEngine::CHANNEL_COUNT);
  m.channelOwner.assign(AudioEngine::CHANNEL_COUNT, -1);
  // The mixer marks a paused channel with the tick count, which reads 0 (not paused)
  // during SDL's first millisecond: let that millisecond pass before anything plays.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  m.device = Device::Open;
  return true;
}

int toMixerVolume(float volume) {
  if (!(volume > 0.0f)) return 0;  // also catches NaN
  if (volume >= 1.0f) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

float clampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

// The voice of a sound that is still on its channel, or null once it has ended.
Voice* liveVoice(int id) {
  Mixer& m = mixer();
  if (m.device != Device::Open || id < 0) return nullptr;
  auto it = m.voices.find(id);
  if (it == m.voices.end()) return nullptr;
  int channel = it->second.channel;
  if (m.channelOwner[channel] != id || Mix_Playing(channel) == 0) {
    if (m.channelOwner[channel] == id) m.channelOwner[channel] = -1;
    m.voices.erase(it);
    return nullptr;
  }
  return &it->second;
}

// The file a sound's name stands for. The browser's data carries the sounds compressed,
// as Ogg Vorbis beside the names the scenes give: a missing NAME.wav is read from
// NAME.ogg.
std::string soundFile(const std::string& path) {
  FileUtils* files = FileUtils::getInstance();
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0 && !files->isFileExist(path)) {
    const std::string ogg = path.substr(0, path.size() - 4) + ".ogg";
    if (files->isFileExist(ogg)) return ogg;
  }
  return path;
}

Mix_Chunk* loadChunk(const std::string& path) {
  Mixer& m = mixer();
  if (auto it = m.chunks.find(path); it != m.chunks.end()) return it->second;
  if (m.unreadable.count(path)) return nullptr;
  std::vector<char> bytes = FileUtils::getInstance()->getDataFromFile(soundFile(path));
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    logError("audio: sound file %s is missing or empty", path.c_str());
    m.unreadable.insert(path);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    logError("audio: sound file %s cannot be decoded: %s", path.c_str(), Mix_GetError());
    m.unreadable.insert(path);
    return nullptr;
  }
  m.chunks.emplace(path, chunk);
  return chunk;
}

void haltAndForget() {
  Mixer& m = mixer();
  Mix_HaltChannel(-1);
  m.voices.clear();
  std::fill(m.channelOwner.begin(), m.channelOwner.end(), -1);
}

}  // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
  if (!open()) return INVALID_AUDIO_ID;
  Mix_Chunk* chunk = loadChunk(path);
  if (!chunk) return INVALID_AUDIO_ID;
  Mixer& m = mixer();
  int channel = -1;
  for (int c = 0; c < CHANNEL_COUNT; ++c) {
    if (Mix_Playing(c) == 0) {
      channel = c;
      break;
    }
  }
  if (channel < 0) {
    // A run far faster than real time (off screen) keeps every channel busy: told once,
    // then every thousandth time.
    static long s_Dropped = 0;
    if (s_Dropped++ % 1000 == 0) {
      logWarning("audio: all %d channels are busy; %s is not played (%ld sounds dropped so far)", CHANNEL_COUNT,
                 path.c_str(), s_Dropped);
    }
    return INVALID_AUDIO_ID;
  }
  if (int previous = m.channelOwner[channel]; previous >= 0) m.voices.erase(previous);
  m.channelOwner[channel] = -1;
  float v = clampVolume(volume);
  // The volume is set before the sound starts so that not one sample plays too loud.
  Mix_Volume(channel, toMixerVolume(v));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    logError("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    return INVALID_AUDIO_ID;
  }
  // Ids only grow, so a stale id never names a later sound (wrapping takes 2^31 plays).
  int id = m.nextId;
  m.nextId = (m.nextId == INT32_MAX) ? 0 : m.nextId + 1;
  m.channelOwner[channel] = id;
  m.voices[id] = Voice{channel, v};
  return id;
}

void AudioEngine::setVolume(int audioId, float volume) {
  if (Voice* voice = liveVoice(audioId)) {
    voice->volume = clampVolume(volume);
    Mix_Volume(voice->channel, toMixerVolume(voice->volume));
  }
}

float AudioEngine::getVolume(int audioId) {
  Voice* voice = liveVoice(audioId);
  return voice ? voice->volume : 0.0f;
}

AudioState AudioEngine::getState(int audioId) {
  Voice* voice = liveVoice(audioId);
  if (!voice) return AudioState::ERROR;
  return Mix_Paused(voice->channel) ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::stop(int audioId) {
  if (Voice* voice = liveVoice(audioId)) {
    int channel = voice->channel;
    Mix_HaltChannel(channel);
    mixer().channelOwner[channel] = -1;
    mixer().voices.erase(audioId);
  }
}

void AudioEngine::stopAll() {
  if (mixer().device == Device::Open) haltAndForget();
}

void AudioEngine::pause(int audioId) {
  if (Voice* voice = liveVoice(audioId)) Mix_Pause(voice->channel);
}

void AudioEngine::resume(int audioId) {
  if (Voice* voice = liveVoice(audioId)) Mix_Resume(voice->channel);
}

void AudioEngine::pauseAll() {
  if (mixer().device == Device::Open) Mix_Pause(-1);
}

void AudioEngine::resumeAll() {
  if (mixer().device == Device::Open) Mix_Resume(-1);
}

bool AudioEngine::preload(const std::string& path) {
  if (!open()) return false;
  return loadChunk(path) != nullptr;
}

bool AudioEngine::isCached(const std::string& path) {
  return mixer().chunks.count(path) != 0;
}

void AudioEngine::uncache(const std::string& path) {
  Mixer& m = mixer();
  auto it = m.chunks.find(path);
  if (it == m.chunks.end()) return;
  // A chunk must not be freed while a channel still mixes it.
  for (int c = 0; c < static_cast<int>(m.channelOwner.size()); ++c) {
    if (Mix_GetChunk(c) == it->second) {
      Mix_HaltChannel(c);
      if (m.channelOwner[c] >= 0) m.voices.erase(m.channelOwner[c]);
      m.channelOwner[c] = -1;
    }
  }
  Mix_FreeChunk(it->second);
  m.chunks.erase(it);
}

void AudioEngine::uncacheAll() {
  Mixer& m = mixer();
  if (m.device == Device::Open) haltAndForget();
  for (auto& entry : m.chunks) Mix_FreeChunk(entry.second);
  m.chunks.clear();
  m.unreadable.clear();
}

bool AudioEngine::isAvailable() { return open(); }

void AudioEngine::end() {
  Mixer& m = mixer();
  if (m.device == Device::Open) {
    uncacheAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  m.chunks.clear();
  m.unreadable.clear();
  m.voices.clear();
  m.channelOwner.clear();
  m.device = Device::Closed;
}

}  // namespace engine
