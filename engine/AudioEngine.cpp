#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
  // SDL lets the last two buffers drain when the device closes, sleeping through them
  // on a device that plays nothing (the dummy one of headless runs): there the buffers
  // are short, so that closing takes a few milliseconds instead of a tenth of a second.
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool silent = driver && std::strcmp(driver, "dummy") == 0;
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, silent ? 128 : 1024) != 0) {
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

Mix_Chunk* loadChunk(const std::string& path) {
  Mixer& m = mixer();
  if (auto it = m.chunks.find(path); it != m.chunks.end()) return it->second;
  if (m.unreadable.count(path)) return nullptr;
  std::vector<char> bytes = FileUtils::getInstance()->getDataFromFile(path);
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

// The decoding loadChunk does, without keeping the sound.
bool decodes(const std::string& path, std::string& problem) {
  std::vector<char> bytes;
  std::string error;
  if (!FileUtils::getInstance()->readFile(path, bytes, error)) {
    problem = "cannot be read: " + error;
    return false;
  }
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    problem = "the sound file " + path + " is " + (bytes.empty() ? "empty" : "too large");
    return false;
  }
  if (!open()) {
    problem = "the sound file " + path + " cannot be decoded: no audio mixer";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    problem = "the sound file " + path + " cannot be decoded: " + Mix_GetError();
    return false;
  }
  Mix_FreeChunk(chunk);
  return true;
}

// A music track read from its file as it plays: the PCM data of a WAV file, converted
// to the device's format on the way. It lives on a channel that loops a short silence,
// whose samples the mixer hands to streamMusic (on the audio thread, with the device
// locked) to be replaced with the track's; the mixer calls endMusic once the channel is
// halted, and the track is gone.
struct MusicStream {
  SDL_RWops* file = nullptr;
  Sint64 dataStart = 0, dataSize = 0, read = 0;  // bytes of the PCM data
  int frameBytes = 1;
  SDL_AudioStream* convert = nullptr;
  bool failed = false;
  uint8_t block[4096];
};

void closeMusic(MusicStream* music) {
  if (music->convert) SDL_FreeAudioStream(music->convert);
  if (music->file) SDL_RWclose(music->file);
  delete music;
}

void streamMusic(int, void* samples, int length, void* data) {
  auto* music = static_cast<MusicStream*>(data);
  auto* out = static_cast<uint8_t*>(samples);
  while (!music->failed && SDL_AudioStreamAvailable(music->convert) < length) {
    if (music->read >= music->dataSize) {
      // Round again from the first sample.
      if (SDL_RWseek(music->file, music->dataStart, RW_SEEK_SET) < 0) {
        music->failed = true;
        break;
      }
      music->read = 0;
    }
    const Sint64 want = std::min<Sint64>(static_cast<Sint64>(sizeof music->block), music->dataSize - music->read);
    const size_t got = SDL_RWread(music->file, music->block, 1, static_cast<size_t>(want));
    // Whole frames only (a torn last frame is dropped).
    const int usable = static_cast<int>(got) / music->frameBytes * music->frameBytes;
    if (got == 0 || SDL_AudioStreamPut(music->convert, music->block, usable) != 0) {
      music->failed = true;  // silence from here on; the channel stays until stopped
      break;
    }
    music->read += static_cast<Sint64>(got);
  }
  const int given = music->failed ? 0 : SDL_AudioStreamGet(music->convert, out, length);
  if (given < length) std::memset(out + std::max(given, 0), 0, static_cast<size_t>(length - std::max(given, 0)));
}

void endMusic(int, void* data) { closeMusic(static_cast<MusicStream*>(data)); }

uint32_t readLe(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Opens the resource as a PCM WAV file for streaming: null (nothing logged) when it is not
// one, so that it is decoded whole instead; the file's faults are reported then.
MusicStream* openMusic(const std::string& path) {
  const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  // Opened without waiting (a named pipe would block), then looked at: only a regular file.
  const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    ::close(fd);
    return nullptr;
  }
  SDL_RWops* file = SDL_RWFromFP(stream, SDL_TRUE);
  if (!file) {
    std::fclose(stream);
    return nullptr;
  }
  auto* music = new MusicStream();
  music->file = file;
  const Sint64 size = static_cast<Sint64>(info.st_size);
  uint8_t head[12];
  bool ok = SDL_RWread(file, head, 1, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  int channels = 0, rate = 0, bits = 0;
  Sint64 at = 12;
  while (ok && music->dataSize == 0) {
    uint8_t chunk[8];
    if (SDL_RWread(file, chunk, 1, 8) != 8) break;
    const Sint64 length = readLe(chunk + 4, 4);
    at += 8;
    if (length > size - at) break;  // a chunk that reaches past the file
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (length < 16 || SDL_RWread(file, fmt, 1, 16) != 16) break;
      const uint32_t tag = readLe(fmt, 2);
      channels = static_cast<int>(readLe(fmt + 2, 2));
      rate = static_cast<int>(readLe(fmt + 4, 4));
      bits = static_cast<int>(readLe(fmt + 14, 2));
      ok = tag == 1 && channels >= 1 && channels <= 2 && rate >= 4000 && rate <= 192000 && (bits == 8 || bits == 16);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      ok = ok && channels > 0;
      music->dataStart = at;
      music->dataSize = length;
      break;
    }
    at += length + (length & 1);  // chunks are padded to an even size
    if (SDL_RWseek(file, at, RW_SEEK_SET) != at) break;
  }
  int deviceRate = 0, deviceChannels = 0;
  Uint16 deviceFormat = 0;
  music->frameBytes = channels * bits / 8;
  ok = ok && music->dataSize >= music->frameBytes && music->frameBytes > 0 &&
       Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels) != 0 &&
       SDL_RWseek(file, music->dataStart, RW_SEEK_SET) == music->dataStart;
  if (ok) {
    music->convert = SDL_NewAudioStream(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels), rate,
                                        deviceFormat, static_cast<Uint8>(deviceChannels), deviceRate);
  }
  if (!music->convert) {
    closeMusic(music);
    return nullptr;
  }
  return music;
}

// The samples a streamed track's channel loops, a tenth of a second or so: streamMusic
// writes over every one of them, so what they hold never sounds.
Mix_Chunk* silence() {
  static std::vector<uint8_t> samples(8192, 0);
  static Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
  return chunk;
}

void haltAndForget() {
  Mixer& m = mixer();
  Mix_HaltChannel(-1);
  m.voices.clear();
  std::fill(m.channelOwner.begin(), m.channelOwner.end(), -1);
}

}  // namespace

namespace {

// Plays the chunk on a free channel (with the effect, when given, on that channel);
// the sound's id, or -1.
int playOnFreeChannel(const std::string& path, Mix_Chunk* chunk, bool loop, float volume, MusicStream* music) {
  Mixer& m = mixer();
  int channel = -1;
  for (int c = 0; c < AudioEngine::CHANNEL_COUNT; ++c) {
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
      logWarning("audio: all %d channels are busy; %s is not played (%ld sounds dropped so far)",
                 AudioEngine::CHANNEL_COUNT, path.c_str(), s_Dropped);
    }
    if (music) closeMusic(music);
    return AudioEngine::INVALID_AUDIO_ID;
  }
  if (int previous = m.channelOwner[channel]; previous >= 0) m.voices.erase(previous);
  m.channelOwner[channel] = -1;
  float v = clampVolume(volume);
  // The volume is set before the sound starts so that not one sample plays too loud.
  Mix_Volume(channel, toMixerVolume(v));
  // A channel that ended keeps its effects until it is played again: gone first, so that
  // the new sound has only its own.
  Mix_UnregisterAllEffects(channel);
  if (music && Mix_RegisterEffect(channel, streamMusic, endMusic, music) == 0) {
    logError("audio: cannot stream %s: %s", path.c_str(), Mix_GetError());
    closeMusic(music);
    return AudioEngine::INVALID_AUDIO_ID;
  }
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    logError("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    if (music) Mix_UnregisterAllEffects(channel);  // ends the stream
    return AudioEngine::INVALID_AUDIO_ID;
  }
  // Ids only grow, so a stale id never names a later sound (wrapping takes 2^31 plays).
  int id = m.nextId;
  m.nextId = (m.nextId == INT32_MAX) ? 0 : m.nextId + 1;
  m.channelOwner[channel] = id;
  m.voices[id] = Voice{channel, v};
  return id;
}

}  // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
  if (!open()) return INVALID_AUDIO_ID;
  Mix_Chunk* chunk = loadChunk(path);
  if (!chunk) return INVALID_AUDIO_ID;
  return playOnFreeChannel(path, chunk, loop, volume, nullptr);
}

int AudioEngine::playMusic(const std::string& path, float volume) {
  if (!open()) return INVALID_AUDIO_ID;
  // A track decoded already (preloaded) plays from memory.
  if (!isCached(path)) {
    Mix_Chunk* quiet = silence();
    if (MusicStream* music = quiet ? openMusic(path) : nullptr) return playOnFreeChannel(path, quiet, true, volume, music);
  }
  return play2d(path, true, volume);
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

bool AudioEngine::checkDecodes(const std::string& path, std::string& problem) { return decodes(path, problem); }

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
