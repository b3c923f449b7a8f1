// qm_sounds: synthesizes the game's sound effects and music from text recipes and
// writes each as sounds/NAME.wav (22050 Hz, mono, 16-bit).
//   qm_sounds --sources RECIPES_TXT --out DIR
//
// Recipes (see assets/sounds/README.md):
//   sound NAME [loop] [length=SECONDS]      then voice lines, then end
//     WAVE START DURATION FREQ[>FREQ_END] [vol= attack= release= decay= duty= vibrato=RATE:DEPTH]
//     notes WAVE START STEP NOTE... [options]   (a NOTE is C4, F#3, Bb5 or - for a rest)
//   track NAME                              then tempo/key/bars/chords/seed and parts, then end
#include "sounds/Composer.h"
#include "sounds/Synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace qmtools;

// Buffers are sized with this rate while the mix keeps its own default rate, so the two must stay
// equal or pitches and lengths would drift apart.
static constexpr int kRate = 22050;
static constexpr double kMinMusicSeconds = 30.0;
static constexpr double kMaxSeconds = 300.0;

static e_Wave ParseWave(const s_Line& line, const std::string& word)
{
    static const std::map<std::string, e_Wave> kWaves = {{"sine", e_Wave::Sine},         {"square", e_Wave::Square},
                                                         {"triangle", e_Wave::Triangle}, {"saw", e_Wave::Saw},
                                                         {"noise", e_Wave::Noise}};
    // The code after a Fail call counts on Fail not returning; here it would otherwise dereference
    // the end iterator.
    auto it = kWaves.find(word);
    if (it == kWaves.end())
        line.Fail("unknown wave '" + word + "' (sine, square, triangle, saw or noise)");
    return it->second;
}

// key=value options shared by voices and parts; returns the ones it does not know.
static std::map<std::string, std::string> ParseOptions(const s_Line& line, size_t first, s_Voice* voice)
{
    std::map<std::string, std::string> rest;
    // Voice settings go straight into *voice and the ones not named keep their value, so a caller
    // sets its defaults before calling. A key given twice takes the last value.
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0)
            line.Fail("expected key=value, got '" + word + "'");
        std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "vol")
            voice->volume = ToDouble(line, value, "vol");
        else if (key == "attack")
            voice->attack = ToDouble(line, value, "attack");
        else if (key == "release")
            voice->release = ToDouble(line, value, "release");
        else if (key == "decay")
            voice->decay = ToDouble(line, value, "decay");
        else if (key == "duty")
            voice->duty = ToDouble(line, value, "duty");
        else if (key == "seed")
            voice->seed = static_cast<uint32_t>(ToInt(line, value, "seed"));
        else if (key == "vibrato") {
            size_t colon = value.find(':');
            if (colon == std::string::npos)
                line.Fail("vibrato is RATE:DEPTH (Hz and semitones)");
            voice->vibratoRate = ToDouble(line, value.substr(0, colon), "vibrato rate");
            voice->vibratoDepth = ToDouble(line, value.substr(colon + 1), "vibrato depth");
        } else
            rest[key] = value;
        // Checked after each option so that the message can quote the word that broke the range.
        // Duty must lie strictly between 0 and 1, because at either end a square wave would never
        // change sign.
        if (voice->volume < 0 || voice->attack < 0 || voice->release < 0 || voice->decay < 0 || voice->duty <= 0 ||
            voice->duty >= 1)
            line.Fail("'" + word + "' is out of range");
    }
    return rest;
}

static void NoUnknown(const s_Line& line, const std::map<std::string, std::string>& rest)
{
    // The map is sorted, so with several unknown options the alphabetically first is the one
    // reported.
    if (!rest.empty())
        line.Fail("unknown option '" + rest.begin()->first + "'");
}

// Tries the word as a note name first and falls back to a plain number, so A4 and 440 give the
// same pitch. The two cannot clash, since a note name starts with a letter from A to G.
static double Frequency(const s_Line& line, const std::string& word)
{
    int note = NoteNumber(word);
    double freq = note >= 0 ? NoteFrequency(note) : ToDouble(line, word, "a frequency or note");
    if (freq <= 0 || freq > 40000)
        line.Fail("frequency '" + word + "' is out of range");
    return freq;
}

// One sound effect as read from its recipe block. For a loop, length is the exact loop time;
// otherwise it is a minimum that later voices can extend, with 0 leaving it to the voices.
struct s_Effect {
    std::string name;
    s_Line header;
    bool loop = false;
    double length = 0;
    std::vector<s_Voice> voices;
};

// Turns one recipe line into voices appended to the effect: a notes line gives one voice per
// sounding note, other lines give exactly one. The line must have at least one word, which Run
// ensures by skipping empty lines.
static void ParseVoice(const s_Line& line, s_Effect& effect)
{
    const auto& w = line.words;
    if (w[0] == "notes") {
        if (w.size() < 5)
            line.Fail("expected: notes WAVE START STEP NOTE... [options]");
        s_Voice base;
        base.wave = ParseWave(line, w[1]);
        double start = ToDouble(line, w[2], "the start"), step = ToDouble(line, w[3], "the step");
        if (start < 0 || step <= 0)
            line.Fail("start must be 0 or more and step above 0");
        size_t first = 4;
        std::vector<std::string> notes;
        // Notes run up to the first word holding '=', and from there on the words are options.
        while (first < w.size() && w[first].find('=') == std::string::npos)
            notes.push_back(w[first++]);
        // The options must be read before the loop below, because each note starts as a copy of
        // base.
        NoUnknown(line, ParseOptions(line, first, &base));
        for (size_t i = 0; i < notes.size(); ++i) {
            // A rest adds no voice but still uses up its step: with start 0 and step 0.25, the
            // notes C4 - E4 put E4 at 0.5 s.
            if (notes[i] == "-")
                continue;
            s_Voice voice = base;
            voice.start = start + step * static_cast<double>(i);
            voice.duration = step;
            voice.freq = Frequency(line, notes[i]);
            // Each note gets its own seed, so repeated noise notes do not sound identical.
            voice.seed = base.seed + static_cast<uint32_t>(i);
            effect.voices.push_back(voice);
        }
        return;
    }
    if (w.size() < 4)
        line.Fail("expected: WAVE START DURATION FREQ[>FREQ_END] [options]");
    s_Voice voice;
    voice.wave = ParseWave(line, w[0]);
    voice.start = ToDouble(line, w[1], "the start");
    voice.duration = ToDouble(line, w[2], "the duration");
    if (voice.start < 0 || voice.duration <= 0 || voice.start + voice.duration > kMaxSeconds)
        line.Fail("start and duration must lie within 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    // Without an arrow, substr takes the whole word and freqEnd stays 0, which holds the pitch. A
    // word such as 880>220 is split into both ends of the glide.
    size_t arrow = w[3].find('>');
    voice.freq = Frequency(line, w[3].substr(0, arrow));
    if (arrow != std::string::npos)
        voice.freqEnd = Frequency(line, w[3].substr(arrow + 1));
    // The default seed is the voice's place in the effect, counted from 1. It is set before the
    // options are read so that seed= can override it.
    voice.seed = static_cast<uint32_t>(effect.voices.size() + 1);
    NoUnknown(line, ParseOptions(line, 4, &voice));
    effect.voices.push_back(voice);
}

// Semitone offsets from the key note, seven per mode to match chord degrees 1 to 7. The map is
// built once and returned by reference, so iterators from separate calls can be compared, as the
// key lookup does.
static const std::map<std::string, std::vector<int>>& Modes()
{
    static const std::map<std::string, std::vector<int>> kModes = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}},     {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"harmonic", {0, 2, 3, 5, 7, 8, 11}},
    };
    return kModes;
}

// Applies one line of a track block to the track. A repeated tempo, bars, seed, key or chords line
// replaces the earlier one, while each part line adds another part. Whether the track is complete
// is left to CheckTrack, so the lines may come in any order.
static void ParseTrackLine(const s_Line& line, s_Track& track)
{
    const auto& w = line.words;
    const std::string& verb = w[0];
    auto one = [&](const char* usage) {
        if (w.size() != 2)
            line.Fail(std::string("expected: ") + usage);
        return w[1];
    };
    if (verb == "tempo") {
        track.tempo = ToDouble(line, one("tempo BEATS_PER_MINUTE"), "the tempo");
        if (track.tempo < 30 || track.tempo > 300)
            line.Fail("tempo must be 30 to 300");
    } else if (verb == "bars") {
        track.bars = ToInt(line, one("bars COUNT"), "the bars");
        if (track.bars < 2 || track.bars > 200 || track.bars % 2)
            line.Fail("bars must be an even number from 2 to 200");
    } else if (verb == "seed") {
        track.seed = static_cast<uint32_t>(ToInt(line, one("seed NUMBER"), "the seed"));
    } else if (verb == "key") {
        if (w.size() != 3)
            line.Fail("expected: key NOTE MODE, e.g. key D dorian");
        // An octave is added so that NoteNumber can read the bare key name, and the modulo drops
        // it again: D becomes D4, note 62, and so root 2.
        int note = NoteNumber(w[1] + "4");
        if (note < 0)
            line.Fail("unknown key note '" + w[1] + "'");
        track.keyRoot = (note % 12 + 12) % 12;
        auto mode = Modes().find(w[2]);
        if (mode == Modes().end())
            line.Fail("unknown mode '" + w[2] + "'");
        track.scale = mode->second;
    } else if (verb == "chords") {
        // Clearing first makes a second chords line replace the progression instead of extending
        // it.
        track.chords.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            int degree = ToInt(line, w[i], "a chord degree");
            if (degree < 1 || degree > 7)
                line.Fail("chord degrees are 1 to 7");
            track.chords.push_back(degree);
        }
        if (track.chords.empty())
            line.Fail("expected: chords DEGREE...");
    } else if (verb == "lead" || verb == "bass" || verb == "pad" || verb == "arp" || verb == "drums") {
        s_Part part;
        part.role = verb;
        part.line = line;
        // Drums name no wave, so their options start right after the role; the other roles have
        // the wave at word 1.
        size_t first = 1;
        if (verb != "drums") {
            if (w.size() < 2)
                line.Fail("expected: " + verb + " WAVE [options]");
            part.sound.wave = ParseWave(line, w[1]);
            first = 2;
        }
        auto rest = ParseOptions(line, first, &part.sound);
        // Moves a part option out of rest. What is left once the known ones are taken is unknown,
        // so NoUnknown has to come after the last take.
        auto take = [&](const char* key, std::string* into) {
            auto it = rest.find(key);
            if (it != rest.end()) {
                *into = it->second;
                rest.erase(it);
            }
        };
        std::string octave, style;
        take("octave", &octave);
        take("pattern", &part.pattern);
        take("kick", &part.kick);
        take("snare", &part.snare);
        take("hat", &part.hat);
        take("style", &style);
        NoUnknown(line, rest);
        part.octave = octave.empty() ? (verb == "bass" ? 2 : 4) : ToInt(line, octave, "the octave");
        if (part.octave < 1 || part.octave > 7)
            line.Fail("octave must be 1 to 7");
        if (!style.empty() && style != "busy" && style != "calm")
            line.Fail("style is busy or calm");
        part.busy = style == "busy";
        if ((verb == "bass" || verb == "arp") && part.pattern.empty())
            line.Fail(verb + " needs pattern=...");
        if (verb == "bass" && part.pattern.size() != 16)
            line.Fail("a bass pattern has 16 steps (x root, o fifth, + octave, - hold, . rest)");
        // An empty pattern is skipped before the modulo, which would otherwise divide by zero. A
        // length that divides 16 repeats evenly over 16 steps: 8 passes, while 6 leaves 4 over and
        // is refused.
        for (const std::string* drum : {&part.kick, &part.snare, &part.hat})
            if (!drum->empty() && 16 % drum->size() != 0)
                line.Fail("a drum pattern has 1, 2, 4, 8 or 16 steps");
        track.parts.push_back(part);
    } else {
        line.Fail("unknown track line '" + verb + "'");
    }
}

static void Write(const std::string& outDir, const std::string& name, const s_Mix& mix)
{
    WriteFileAtomically(outDir + "/" + name + ".wav", WavBytes(mix));
}

// A loop with a set length lasts exactly that long, and voices running past it wrap round.
// Otherwise the result is the later of the set length and the end of the last voice: length=2 with
// a voice ending at 1.2 s gives 2 s, the rest silent.
static double EffectLength(const s_Effect& effect)
{
    double length = effect.length;
    for (const s_Voice& voice : effect.voices)
        if (!effect.loop || effect.length <= 0)
            length = std::max(length, voice.start + voice.duration);
    return length;
}

// Called as soon as a block closes, so an empty sound is refused before output starts.
static void CheckEffect(const s_Effect& effect)
{
    if (effect.voices.empty() || EffectLength(effect) <= 0)
        effect.header.Fail("sound '" + effect.name + "' has no voices");
}

static void BuildEffect(const s_Effect& effect, const std::string& outDir)
{
    const double length = EffectLength(effect);
    s_Mix mix;
    mix.loop = effect.loop;
    mix.samples.assign(static_cast<size_t>(std::lround(length * kRate)), 0.0f);
    // Copied by value because the tuning below changes freq. In a 2 s loop, 220.3 Hz makes 440.6
    // cycles, which rounds to 441 and gives 220.5 Hz; the floor of 1.0 keeps a very low tone at
    // one full cycle.
    for (s_Voice voice : effect.voices) {
        // A tone that runs the whole loop is tuned to whole cycles so the seam is clean.
        if (mix.loop && voice.start == 0 && voice.duration >= length && voice.freqEnd == 0 && voice.wave != e_Wave::Noise)
            voice.freq = std::max(1.0, std::round(voice.freq * length)) / length;
        RenderVoice(voice, mix);
    }
    // Since the finished mix is scaled to a fixed peak, vol sets a voice's level against the
    // others in the same sound, not the loudness of the file. Tracks are scaled to a lower peak
    // than effects.
    Normalize(mix, 0.8);
    Write(outDir, effect.name, mix);
}

static void CheckTrack(const s_Track& track)
{
    if (track.scale.empty() || track.chords.empty() || track.parts.empty())
        track.header.Fail("track '" + track.name + "' needs a key, chords and at least one part");
    // Four beats to the bar: 16 bars at tempo 128 last exactly 30 s and pass, while at tempo 140
    // they last about 27.4 s and are refused. The message spells out the limit, so change it
    // together with the constant.
    if (track.Seconds() < kMinMusicSeconds)
        track.header.Fail("track '" + track.name + "' lasts " + std::to_string(track.Seconds()) +
                          " s; a music loop lasts at least 30 s (add bars or slow the tempo)");
}

static void BuildTrack(const s_Track& track, const std::string& outDir)
{
    s_Mix mix;
    // Looping lets notes that ring past the last bar continue over the first one.
    mix.loop = true;
    mix.samples.assign(static_cast<size_t>(std::lround(track.Seconds() * kRate)), 0.0f);
    for (const s_Voice& voice : Compose(track))
        RenderVoice(voice, mix);
    // Filtering changes the peak, so it must come before the scaling for the track to end up at
    // 0.7.
    Soften(mix, 5000);
    Normalize(mix, 0.7);
    Write(outDir, track.name, mix);
}

// The name becomes part of the output path, so separators and dots are refused along with other
// punctuation. The cast to unsigned char is needed because isalnum is undefined for negative
// values.
static bool IsSoundName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

// Reads the recipes block by block into effects and tracks, checking each block as it closes, and
// then renders them. Returns 2 for a wrong command line and 0 on success; recipe errors leave as
// exceptions for main to report.
static int Run(int argc, char** argv)
{
    if (argc != 5 || std::string(argv[1]) != "--sources" || std::string(argv[3]) != "--out") {
        std::fprintf(stderr, "usage: qm_sounds --sources RECIPES_TXT --out DIR\n");
        return 2;
    }
    const std::string outDir = argv[4];
    std::vector<s_Line> lines = ReadLines(argv[2]);
    // Sounds and tracks share one set of names, because both are written as NAME.wav in the same
    // directory and would overwrite each other.
    std::map<std::string, s_Line> seen;
    std::vector<s_Effect> effects;
    std::vector<s_Track> tracks;
    for (size_t i = 0; i < lines.size(); ++i) {
        const s_Line& header = lines[i];
        if (header.words.empty())
            continue;
        const std::string& verb = header.words[0];
        if (verb != "sound" && verb != "track")
            header.Fail("expected 'sound NAME' or 'track NAME', got '" + verb + "'");
        if (header.words.size() < 2 || !IsSoundName(header.words[1]))
            header.Fail("expected a name (letters, digits, '_' and '-') after '" + verb + "'");
        const std::string& name = header.words[1];
        if (seen.count(name))
            header.Fail("'" + name + "' is already defined at line " + std::to_string(seen[name].number));
        seen[name] = header;

        // Both kinds are prepared and the block's verb decides which one is filled and kept.
        s_Effect effect{name, header, false, 0, {}};
        s_Track track;
        track.name = name;
        track.header = header;
        if (verb == "sound") {
            for (size_t k = 2; k < header.words.size(); ++k) {
                const std::string& word = header.words[k];
                if (word == "loop")
                    effect.loop = true;
                else if (word.rfind("length=", 0) == 0)
                    effect.length = ToDouble(header, word.substr(7), "the length");
                else
                    header.Fail("unexpected '" + word + "' (expected loop or length=SECONDS)");
            }
            // A loop needs a stated length because that is the point where its tails wrap to the
            // start.
            if (effect.loop && effect.length <= 0)
                header.Fail("a looping sound needs length=SECONDS");
        } else if (header.words.size() != 2) {
            header.Fail("expected: track NAME");
        }
        bool closed = false;
        // Advances the same index as the outer loop, so after the end line the outer loop carries
        // on with the next block.
        for (++i; i < lines.size(); ++i) {
            const s_Line& line = lines[i];
            if (line.words.empty())
                continue;
            if (line.words[0] == "end") {
                closed = true;
                break;
            }
            // A new header inside an open block means a missing end; stopping here keeps the next
            // block's lines out of this one.
            if (line.words[0] == "sound" || line.words[0] == "track")
                line.Fail("'" + name + "' is not closed with 'end'");
            if (verb == "sound")
                ParseVoice(line, effect);
            else
                ParseTrackLine(line, track);
        }
        if (!closed)
            header.Fail("'" + name + "' is not closed with 'end'");
        if (verb == "sound") {
            CheckEffect(effect);
            effects.push_back(std::move(effect));
        } else {
            CheckTrack(track);
            tracks.push_back(std::move(track));
        }
    }
    // Everything is read and checked before the first file is written, so a bad
    // recipe leaves the previous sounds as they were.
    fs::create_directories(outDir);
    for (const s_Effect& effect : effects)
        BuildEffect(effect, outDir);
    for (const s_Track& track : tracks)
        BuildTrack(track, outDir);
    std::printf("sounds: %zu files from %s\n", effects.size() + tracks.size(), argv[2]);
    return 0;
}

// Turns exceptions into one line on stderr and exit code 1, so a calling build can tell failure
// from success.
int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm_sounds: error: %s\n", e.what());
        return 1;
    }
}
