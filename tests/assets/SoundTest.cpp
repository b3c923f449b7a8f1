// The synthesized sounds: every effect the game plays exists as an audible WAV,
// and every music track is its own seamless loop of at least 30 seconds.
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace assettest;
namespace fs = std::filesystem;

namespace {

const char* const kEffects[] = {
    "sound_menu_click", "sound_close_menu",   "sound_on",          "sound_eat",           "sound_swap_item",
    "sound_pickup_item", "sound_got_special_item", "sound_fill_amphora", "sound_use_shovel", "sound_use_axe",
    "sound_push_button", "wrong",              "sound_start_fishing", "sound_pour_water",  "sound_place_item",
    "sound_explosion",  "bigdino",            "grapplinghook",     "grondement",          "teleport",
    "sound_walk",       "sound_poison_cloud", "slime_attack",      "summon",              "sound_death",
    "disc_scratch",     "sound_create_item",  "sound_Beep_0_1",    "Fall",
};

int Peak(const s_Wav& wav)
{
    int peak = 0;
    for (int16_t s : wav.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

void ExpectGamePcm(const s_Wav& wav)
{
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 22050);
}

} // namespace

TEST(BuiltSounds, EveryEffectIsAnAudibleMonoWav)
{
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        s_Wav wav = ReadWav(DataPath(std::string("sounds/") + name + ".wav"));
        ExpectGamePcm(wav);
        EXPECT_GT(wav.samples.size(), 100u);
        EXPECT_GT(Peak(wav), 8000); // not silent
        EXPECT_LT(wav.Seconds(), 5.0);
    }
}

TEST(BuiltSounds, MusicTracksAreDistinctSeamlessLoopsOfAtLeastThirtySeconds)
{
    std::set<std::vector<int16_t>> openings;
    for (int track = 1; track <= 16; ++track) {
        std::string name = "music_" + std::to_string(track);
        SCOPED_TRACE(name);
        s_Wav wav = ReadWav(DataPath("sounds/" + name + ".wav"));
        ExpectGamePcm(wav);
        EXPECT_GE(wav.Seconds(), 30.0);
        EXPECT_GT(Peak(wav), 8000);
        ASSERT_GT(wav.samples.size(), 22050u);
        // Seamless: the jump from the last sample back to the first is no larger
        // than the largest step inside the track.
        int largestStep = 0;
        for (size_t i = 1; i < wav.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
        EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
        // Distinct: no two tracks share their first second.
        std::vector<int16_t> opening(wav.samples.begin(), wav.samples.begin() + 22050);
        EXPECT_TRUE(openings.insert(opening).second);
    }
}

TEST(SoundTool, RefusesBadRecipesNamingFileAndLineAndWritesNothing)
{
    QM_SKIP_WITHOUT_TOOL("qm_sounds");
    struct s_Case {
        const char* fixture;
        const char* where;
        const char* reason;
    };
    const s_Case cases[] = {
        {"bad_wave.txt", "bad_wave.txt:6:", "unknown wave 'organ'"},
        {"bad_unclosed.txt", "bad_unclosed.txt:1:", "not closed with 'end'"},
        {"bad_short_track.txt", "bad_short_track.txt:1:", "at least 30 s"},
    };
    std::string out = std::string(QM_TEST_BINARY_DIR) + "/asset_tool_out/sounds";
    fs::remove_all(out);
    for (const s_Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        s_RunResult run =
            RunTool("qm_sounds", std::string("--sources ") + QM_FIXTURES_DIR "/assets/" + c.fixture + " --out " + out);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.where), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        // The good sound before the bad one is not written either.
        EXPECT_FALSE(fs::exists(out + "/ok.wav"));
    }
}
