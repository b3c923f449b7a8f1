// A small additive synthesizer: voices (a wave, a pitch glide, an envelope) are
// mixed into a mono buffer. A looping buffer wraps every tail round to its start,
// so the last sample flows into the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtools {

enum class e_Wave { Sine, Square, Triangle, Saw, Noise };

struct s_Voice {
    e_Wave wave = e_Wave::Sine;
    double start = 0, duration = 0; // seconds
    double freq = 440, freqEnd = 0; // Hz; freqEnd 0 keeps the pitch (noise: hold rate)
    double volume = 1;
    double attack = 0.005, release = 0.02; // linear ramps, seconds
    double decay = 0;                      // exponential fall time constant, 0 for none
    double duty = 0.5;                     // square waves
    double vibratoRate = 0, vibratoDepth = 0; // Hz, semitones
    uint32_t seed = 1;                     // noise
};

struct s_Mix {
    int rate = 22050;
    bool loop = false;
    std::vector<float> samples;
};

void RenderVoice(const s_Voice& voice, s_Mix& mix);
// Scales the mix so its loudest sample reaches peak (0 < peak <= 1).
void Normalize(s_Mix& mix, double peak);
// Gentle one-pole low-pass, to take the edge off raw square waves.
void Soften(s_Mix& mix, double cutoffHz);
// 16-bit mono PCM WAV bytes.
std::string WavBytes(const s_Mix& mix);

// MIDI note number from a name such as "C4", "F#3", "Bb5"; -1 if malformed.
int NoteNumber(const std::string& name);
double NoteFrequency(int note);

} // namespace qmtools
