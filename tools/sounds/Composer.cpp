/*
 * Turns a track's recipe into a flat list of voices, each with a start, a length and a pitch; no
 * sound is rendered here. Compose hands each part to the writer for its role, and all of them
 * append to the same list. Pitched parts share one route: Degree gives the bar's chord root as a
 * scale step, Midi turns a step into a note number, and At stamps the result onto a copy of the
 * part's sound. The lead invents its tune from seeded dice, while bass, arpeggio and drums read
 * step patterns and the pad follows the chords alone.
 */
#include "sounds/Composer.h"

#include <algorithm>
#include <cmath>

namespace qmtools {

namespace {

// Deterministic draws so that a recipe always gives the same tune.
struct s_Dice {
    uint32_t state;
    uint32_t Next()
    {
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        // The low eight bits are dropped because in this kind of generator they repeat after very
        // few draws.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // n must be above zero. Each call uses up one draw, so adding, removing or reordering calls
    // changes all the music drawn after it.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

// Rests are not stored; they show as gaps between one note's end and the next note's beat.
struct s_Note {
    double beat = 0, length = 1; // within the phrase, in beats
    int step = 0;                // scale steps from the previous note
};

using t_Motif = std::vector<s_Note>;

// Two bars of rhythm and melodic steps.
t_Motif MakeMotif(s_Dice& dice, bool busy, bool cadence)
{
    t_Motif motif;
    double beat = 0;
    while (beat < 8) {
        // Drawn even when the cadence below ignores it.
        int cell = dice.Below(busy ? 6 : 5);
        double left = 8 - beat;
        std::vector<double> lengths;
        if (cadence && beat >= 6) {
            // Cells fill whole beats, so this is reached at beat 6 or 7 and holds for 2 or 1
            // beats.
            lengths = {left}; // the phrase ends on a held note
        } else if (busy) {
            // A cell listed twice comes up twice as often, and -1 stands for a rest.
            static const std::vector<double> kCells[6] = {{0.5, 0.5}, {0.5, 0.5}, {1}, {0.75, 0.25}, {0.25, 0.25, 0.5}, {-1}};
            lengths = kCells[cell];
        } else {
            static const std::vector<double> kCells[5] = {{1}, {1}, {2}, {0.5, 0.5}, {-1}};
            lengths = kCells[cell];
        }
        for (double length : lengths) {
            if (length < 0) { // a rest of one beat
                beat += 1;
                continue;
            }
            // Cuts a note at the phrase's end: a two-beat cell drawn at beat 7 sounds for one
            // beat.
            length = std::min(length, 8 - beat);
            if (length <= 0)
                break;
            // Gives -3 to 3; about a third of the notes then have it replaced by a single step up
            // or down.
            int step = dice.Below(7) - 3; // mostly small steps, sometimes a leap
            if (dice.Chance(35))
                step = dice.Chance(50) ? 1 : -1;
            motif.push_back(s_Note{beat, length, step});
            beat += length;
        }
    }
    return motif;
}

// Keeps the rhythm and redraws roughly three in ten of the steps, within -2 to 2, so the phrase
// stays recognisable.
t_Motif Vary(const t_Motif& motif, s_Dice& dice)
{
    t_Motif varied = motif;
    for (s_Note& note : varied)
        if (dice.Chance(30))
            note.step = dice.Below(5) - 2;
    return varied;
}

int Degree(const s_Track& track, int bar)
{
    // Chords are written from 1 and repeat over the bars; the list must not be empty. With chords
    // 1, 5, 6, 4, bar 5 takes the second entry and returns 4.
    return track.chords[static_cast<size_t>(bar) % track.chords.size()] - 1;
}

int Midi(const s_Track& track, int octave, int degree)
{
    const int n = static_cast<int>(track.scale.size());
    // Rounds down for negative degrees too, where plain division would leave a negative index. In
    // a seven-note scale -1 gives wraps -1 and inScale 6; with a last scale entry of 11, key root
    // 0 and octave 4 that is 60 + 11 - 12 = 59.
    int wraps = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int inScale = degree - wraps * n;
    return 12 * (octave + 1) + track.keyRoot + track.scale[static_cast<size_t>(inScale)] + 12 * wraps;
}

bool IsChordTone(int degree, int root, int n)
{
    // The second modulo brings negative differences into range: degree 1 over root 4 in seven
    // notes gives 4, the fifth.
    int d = ((degree - root) % n + n) % n;
    return d == 0 || d == 2 || d == 4;
}

int NearestChordTone(int degree, int root, int n)
{
    // Searches outwards and tries downwards first, so a tie goes to the lower note: over root 0 in
    // seven notes, 3 becomes 2, while 6 becomes 7.
    for (int distance = 0; distance < n; ++distance) {
        if (IsChordTone(degree - distance, root, n))
            return degree - distance;
        if (IsChordTone(degree + distance, root, n))
            return degree + distance;
    }
    return degree;
}

s_Voice At(const s_Part& part, double start, double duration, double freq)
{
    s_Voice voice = part.sound;
    voice.start = start;
    voice.duration = duration;
    voice.freq = freq;
    return voice;
}

void AddLead(const s_Track& track, const s_Part& part, std::vector<s_Voice>& out)
{
    // Each lead part starts its own dice from the track's seed, so two leads of one track with the
    // same busy setting play the same tune, apart from octave and sound.
    s_Dice dice{track.seed * 7919u + 17u};
    const int n = static_cast<int>(track.scale.size());
    t_Motif a = MakeMotif(dice, part.busy, false), b = MakeMotif(dice, part.busy, false);
    t_Motif c = MakeMotif(dice, part.busy, true);
    const t_Motif* plan[4] = {&a, &b, &a, &c};
    t_Motif a2 = Vary(a, dice), b2 = Vary(b, dice), c2 = Vary(c, dice);
    // The third phrase stays unvaried, which keeps the opening motif recurring in the varied
    // round.
    const t_Motif* plan2[4] = {&a2, &b2, &a, &c2};
    const double beat = track.BeatSeconds();
    for (int phrase = 0; phrase * 2 < track.bars; ++phrase) {
        // Phrases 0 to 3 use the plain plan, 4 to 7 the varied one, 8 to 11 the plain one again.
        const t_Motif& motif = *((phrase / 4) % 2 ? plan2 : plan)[phrase % 4];
        bool last = phrase % 4 == 3;
        // Each phrase starts afresh on the root or the third of its first chord; the first note's
        // own step is not used.
        int degree = NearestChordTone(Degree(track, phrase * 2) + (dice.Chance(50) ? 2 : 0), Degree(track, phrase * 2), n);
        for (size_t i = 0; i < motif.size(); ++i) {
            const s_Note& note = motif[i];
            int bar = phrase * 2 + static_cast<int>(note.beat / 4);
            int root = Degree(track, bar);
            if (i > 0)
                degree += note.step;
            // Keep the tune in a singable range and land strong beats on the chord.
            if (degree > n + 3)
                degree -= n;
            // In a seven-note scale 11 drops to 4 and -3 rises to 4. The chord snap comes
            // afterwards and may end just outside: -2 over root 0 becomes -3.
            if (degree < -2)
                degree += n;
            // The exact comparison holds because beats are sums of quarters, which a double stores
            // without error.
            if (std::fmod(note.beat, 2.0) == 0)
                degree = NearestChordTone(degree, root, n);
            if (last && i + 1 == motif.size()) // the section comes home to the key note
                degree = static_cast<int>(std::lround(static_cast<double>(degree) / n)) * n;
            double start = (phrase * 8 + note.beat) * beat;
            out.push_back(At(part, start, note.length * beat * 0.95, NoteFrequency(Midi(track, part.octave, degree))));
        }
    }
}

void AddBass(const s_Track& track, const s_Part& part, std::vector<s_Voice>& out)
{
    // Pattern characters are sixteenth notes. The pattern begins again at each bar and is not
    // repeated within it, so a shorter one leaves the bar's end silent.
    const double step = track.BeatSeconds() / 4;
    for (int bar = 0; bar < track.bars; ++bar) {
        int root = Degree(track, bar);
        for (size_t i = 0; i < part.pattern.size(); ++i) {
            char c = part.pattern[i];
            if (c == '.' || c == '-')
                continue;
            // Each '-' lengthens the note by a step, up to the pattern's end, so no note is tied
            // into the next bar. "o---" is four steps, sounding for 3.6.
            size_t length = 1;
            while (i + length < part.pattern.size() && part.pattern[i + length] == '-')
                ++length;
            // 'o' plays the fifth and '+' the root an octave up; other characters play the plain
            // root.
            int degree = c == 'o' ? root + 4 : root;
            int octave = part.octave + (c == '+' ? 1 : 0);
            double start = (bar * 16 + static_cast<double>(i)) * step;
            out.push_back(At(part, start, static_cast<double>(length) * step * 0.9, NoteFrequency(Midi(track, octave, degree))));
        }
    }
}

void AddPad(const s_Track& track, const s_Part& part, std::vector<s_Voice>& out)
{
    // Chords last the full bar with no gap, so each meets the next at the bar line.
    const double bar = 4 * track.BeatSeconds();
    for (int i = 0; i < track.bars; ++i) {
        int root = Degree(track, i);
        for (int tone : {0, 2, 4})
            out.push_back(At(part, i * bar, bar, NoteFrequency(Midi(track, part.octave, root + tone))));
    }
}

void AddArp(const s_Track& track, const s_Part& part, std::vector<s_Voice>& out)
{
    const double step = track.BeatSeconds() / 4;
    for (int bar = 0; bar < track.bars; ++bar) {
        int root = Degree(track, bar);
        for (int i = 0; i < 16; ++i) {
            // A short pattern repeats within the bar and starts over at the next; it must not be
            // empty.
            char c = part.pattern[static_cast<size_t>(i) % part.pattern.size()];
            if (c < '0' || c > '9')
                continue;
            int index = c - '0'; // chord tones upwards: 0 root, 1 third, 2 fifth, 3 octave ...
            // In a seven-note scale '4' is the third an octave up: root + 2 + 7.
            int degree = root + 2 * (index % 3) + static_cast<int>(track.scale.size()) * (index / 3);
            out.push_back(At(part, (bar * 16 + i) * step, step * 0.9, NoteFrequency(Midi(track, part.octave, degree))));
        }
    }
}

s_Voice Hit(e_Wave wave, double start, double duration, double freq, double freqEnd, double volume, double decay)
{
    s_Voice voice;
    voice.wave = wave;
    voice.start = start;
    voice.duration = duration;
    voice.freq = freq;
    voice.freqEnd = freqEnd;
    voice.volume = volume;
    voice.attack = 0.001;
    voice.release = 0.02;
    voice.decay = decay;
    return voice;
}

void AddDrums(const s_Track& track, const s_Part& part, std::vector<s_Voice>& out)
{
    const double step = track.BeatSeconds() / 4;
    // Volume is all that drums take from the part's sound; Hit sets the rest.
    const double volume = part.sound.volume;
    uint32_t seed = track.seed;
    for (int bar = 0; bar < track.bars; ++bar)
        for (int i = 0; i < 16; ++i) {
            double t = (bar * 16 + i) * step;
            auto hit = [&](const std::string& pattern) {
                // Each drum's pattern wraps at its own length, and an empty one keeps that drum
                // silent.
                return !pattern.empty() && pattern[static_cast<size_t>(i) % pattern.size()] == 'x';
            };
            if (hit(part.kick))
                out.push_back(Hit(e_Wave::Sine, t, 0.22, 140, 42, volume, 0.09));
            if (hit(part.snare)) {
                s_Voice noise = Hit(e_Wave::Noise, t, 0.16, 9000, 0, volume * 0.6, 0.05);
                // Snares and hats share one counter, so each noise hit within the part gets a seed
                // of its own and still repeats from run to run.
                noise.seed = ++seed;
                out.push_back(noise);
                out.push_back(Hit(e_Wave::Triangle, t, 0.08, 200, 150, volume * 0.5, 0.03));
            }
            if (hit(part.hat)) {
                s_Voice hat = Hit(e_Wave::Noise, t, 0.04, 20000, 0, volume * 0.25, 0.012);
                hat.seed = ++seed;
                out.push_back(hat);
            }
        }
}

} // namespace

// Voices come out grouped by part, not sorted by start time. A role that matches none of these
// names adds nothing.
std::vector<s_Voice> Compose(const s_Track& track)
{
    std::vector<s_Voice> voices;
    for (const s_Part& part : track.parts) {
        if (part.role == "lead")
            AddLead(track, part, voices);
        else if (part.role == "bass")
            AddBass(track, part, voices);
        else if (part.role == "pad")
            AddPad(track, part, voices);
        else if (part.role == "arp")
            AddArp(track, part, voices);
        else if (part.role == "drums")
            AddDrums(track, part, voices);
    }
    return voices;
}

} // namespace qmtools
