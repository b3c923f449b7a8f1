/*
 * Builds sound by addition: each voice is computed sample by sample from a phase that runs from 0
 * to 1 per cycle, shaped by an envelope and added onto whatever the mix already holds. The caller
 * sizes the mix first, since nothing here grows it. Filtering and scaling then rework the whole
 * buffer in place, and packing to 16 bits comes last, where values outside -1 to 1 are clipped.
 * Note names reach a frequency through MIDI numbers.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace qmtools {

static constexpr double kTau = 6.283185307179586;

void RenderVoice(const s_Voice& voice, s_Mix& mix)
{
    const double rate = mix.rate;
    const long total = static_cast<long>(mix.samples.size());
    const long first = std::lround(voice.start * rate);
    const long count = std::lround(voice.duration * rate);
    if (count <= 0 || total == 0)
        return;
    double phase = 0;
    double held = 0;
    uint32_t noise = voice.seed * 2654435761u + 12345u;
    // The glide is even in pitch rather than in Hz: halfway from 440 to 880 the tone is at about
    // 622 Hz. With freqEnd 0 the exponent is 0 and the factor stays 1.
    const double glide = voice.freqEnd > 0 ? std::log(voice.freqEnd / voice.freq) : 0;
    for (long i = 0; i < count; ++i) {
        const double t = i / rate;
        const double u = static_cast<double>(i) / static_cast<double>(count);
        double freq = voice.freq * std::exp(glide * u);
        if (voice.vibratoDepth > 0)
            freq *= std::pow(2.0, voice.vibratoDepth / 12.0 * std::sin(kTau * voice.vibratoRate * t));
        double value = 0;
        switch (voice.wave) {
        case e_Wave::Sine: value = std::sin(kTau * phase); break;
        case e_Wave::Square: value = phase < voice.duty ? 0.7 : -0.7; break;
        case e_Wave::Triangle: value = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case e_Wave::Saw: value = 0.8 * (2 * phase - 1); break;
        case e_Wave::Noise: value = held; break;
        }
        phase += freq / rate;
        // Taking off whole cycles keeps phase in 0 to 1 even when freq exceeds the sample rate.
        // For noise, each wrap draws a new held value, so freq sets how often the level changes;
        // until the first wrap it is 0.
        if (phase >= 1) {
            phase -= std::floor(phase);
            if (voice.wave == e_Wave::Noise) {
                noise = noise * 1664525u + 1013904223u;
                held = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            }
        }
        double envelope = voice.volume;
        if (voice.attack > 0 && t < voice.attack)
            envelope *= t / voice.attack;
        const double left = voice.duration - t;
        if (voice.release > 0 && left < voice.release)
            envelope *= std::max(0.0, left / voice.release);
        if (voice.decay > 0)
            envelope *= std::exp(-t / voice.decay);
        long at = first + i;
        if (mix.loop)
            at %= total;
        else if (at >= total)
            break;
        mix.samples[static_cast<size_t>(at)] += static_cast<float>(value * envelope);
    }
}

void Normalize(s_Mix& mix, double peak)
{
    float loudest = 0;
    for (float s : mix.samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent mix stays as it is, which also avoids dividing by zero.
    if (loudest <= 0)
        return;
    const float scale = static_cast<float>(peak / loudest);
    for (float& s : mix.samples)
        s *= scale;
}

void Soften(s_Mix& mix, double cutoffHz)
{
    if (mix.samples.empty())
        return;
    const double k = 1 - std::exp(-kTau * cutoffHz / mix.rate);
    // For a loop, run twice so the filter's state at the start matches the end.
    double state = 0;
    int passes = mix.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Only the last pass writes, so the warm-up pass leaves the input untouched and the
        // samples are filtered once.
        bool write = pass == passes - 1;
        for (float& s : mix.samples) {
            state += k * (s - state);
            if (write)
                s = static_cast<float>(state);
        }
    }
}

std::string WavBytes(const s_Mix& mix)
{
    auto put32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataSize = static_cast<uint32_t>(mix.samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(mix.rate));
    put32(out, static_cast<uint32_t>(mix.rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (float s : mix.samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

int NoteNumber(const std::string& name)
{
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return -1;
    int note = kSteps[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++note;
        ++at;
    } else if (name[at] == 'b') {
        --note;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return -1;
    // C4 gives 0 + 12 * 5 = 60 and Bb5 gives 10 + 12 * 6 = 82. The lowest name, Cb0, gives 11, so
    // -1 cannot be mistaken for a note.
    return note + 12 * (name[at] - '0' + 1);
}

double NoteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace qmtools
