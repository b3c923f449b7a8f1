// Turns a short music recipe (tempo, key, chords, instruments, drum patterns) into
// voices: the melody is grown from the recipe's seed in two-bar phrases laid out as
// A B A C, then varied for the second half, so every track is its own tune.
#pragma once

#include "common/TextSource.h"
#include "sounds/Synth.h"

#include <string>
#include <vector>

namespace qmtools {

struct s_Part {
    std::string role; // lead, bass, pad, arp, drums
    s_Line line;
    s_Voice sound;    // wave and envelope; pitch and timing come from the score
    int octave = 4;
    std::string pattern, kick, snare, hat;
    bool busy = false;
};

struct s_Track {
    std::string name;
    s_Line header;
    double tempo = 100;
    int keyRoot = 0; // semitone of the key, C = 0
    std::vector<int> scale;
    int bars = 16;
    std::vector<int> chords; // scale degrees from 1, one per bar, repeated
    uint32_t seed = 1;
    std::vector<s_Part> parts;

    double BeatSeconds() const { return 60.0 / tempo; }
    double Seconds() const { return bars * 4 * BeatSeconds(); }
};

std::vector<s_Voice> Compose(const s_Track& track);

} // namespace qmtools
