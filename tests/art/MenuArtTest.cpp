// The menu pictures: every picture the menus, titles and the final cutscene look up
// by name is a frame of exactly one atlas (a later atlas silently replaces a frame
// of the same name), the pictures the code stretches or tiles have the sizes its
// arithmetic needs, and the final slides are all different pictures.
#include "../assets/AssetFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace assettest;

namespace {

std::vector<std::string> Numbered(const std::string& prefix, int first, int last, const std::string& suffix = "")
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

std::vector<std::string> NamedByTheGame()
{
    std::vector<std::string> names = {
        "menuitemsextrasmall", "menuitemsextrasmall_selector", "arrowup", "arrowupempty", "arrowdown",
        "arrowdownempty", "icon_craft", "icon_gather", "icon_fight", "icon_talk", "menutransparentbackground", "fog",
        "contour_fullmap_h", "contour_fullmap_v", "facebook", "Facebook", "radio_button_full", "radio_button_empty",
        "WatchvideoActive", "WatchVideoActive", "WatchvideoInactive", "teleport_orb_exit", "teleport_orb_home",
        "title"};
    for (const char* language : {"french", "spanish", "portuguese", "german", "russian", "turkish", "italian",
                                 "japanese", "korean", "polish", "chinese", "thai", "indonesian"})
        names.push_back(std::string("title_") + language);
    auto add = [&names](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
    add(Numbered("menu_background_", 1, 6));
    add(Numbered("final_screenshot_", 1, 28, "_boy"));
    add(Numbered("final_screenshot_", 1, 28, "_girl"));
    add(Numbered("skin_color_", 0, 4));
    add(Numbered("shirt_color_", 0, 4));
    add(Numbered("pants_color_", 0, 5));
    add(Numbered("hair_color_", 0, 9));
    add(Numbered("chapter_", 1, 8));
    return names;
}

// Every atlas the game loads; a frame name in two of them is one picture too many.
const char* const kLoadedAtlases[] = {
    "main0",      "main1",       "main_gameplay0", "main_gameplay1", "main_gameplay2", "candle",
    "npc",        "tiles",       "items",          "boy_marche",     "boy_attack",     "boy_obtient",
    "boy_grapin", "girl_marche", "girl_attack",    "girl_obtient",   "girl_grapin",
};

class MenuArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Atlas = ReadAtlas(DataPath("res/main1.plist"));
        ASSERT_TRUE(m_Atlas.parsed) << m_Atlas.error;
        for (const char* name : kLoadedAtlases) {
            s_Atlas atlas = ReadAtlas(DataPath(std::string("res/") + name + ".plist"));
            for (const auto& [frame, rect] : atlas.frames)
                m_Everywhere[frame].push_back({name, rect});
        }
        m_Page = LoadPicture(DataPath("res/main1.png"));
        ASSERT_TRUE(m_Page.Loaded()) << IMG_GetError();
    }
    s_Rect Frame(const std::string& name) { return m_Atlas.frames[name + ".png"]; }
    bool Has(const std::string& name) const { return m_Atlas.frames.count(name + ".png") > 0; }
    // The frame's pixels as bytes, row after row, with its size in front.
    std::string Pixels(const std::string& name)
    {
        s_Rect r = Frame(name);
        std::string bytes = std::to_string(r.w) + "x" + std::to_string(r.h) + ":";
        for (int y = r.y; y < r.y + r.h; ++y)
            bytes.append(reinterpret_cast<const char*>(m_Page.At(r.x, y)), static_cast<size_t>(r.w) * 4);
        return bytes;
    }

    struct s_Place {
        std::string atlas;
        s_Rect rect;
    };
    s_Atlas m_Atlas;
    s_Picture m_Page;
    std::map<std::string, std::vector<s_Place>> m_Everywhere; // frame file name -> where it is
};

} // namespace

TEST_F(MenuArt, EveryPictureTheMenusLookUpIsAFrameOfOneAtlas)
{
    for (const std::string& name : NamedByTheGame())
        EXPECT_EQ(m_Everywhere[name + ".png"].size(), 1u) << name << " is in that many atlases";
    for (const auto& [frame, rect] : m_Atlas.frames)
        EXPECT_EQ(m_Everywhere[frame].size(), 1u) << frame << " of main1 is in another atlas too";
    // The crafting detail swaps these two on one button: they must share a size.
    ASSERT_FALSE(m_Everywhere["WatchVideoActive.png"].empty());
    ASSERT_FALSE(m_Everywhere["WatchvideoInactive.png"].empty());
    s_Rect active = m_Everywhere["WatchVideoActive.png"].front().rect;
    s_Rect inactive = m_Everywhere["WatchvideoInactive.png"].front().rect;
    EXPECT_EQ(active.w, inactive.w);
    EXPECT_EQ(active.h, inactive.h);
    // Numbered frames would turn a still into an animation, so none of these may have them.
    for (const std::string name : {"fog", "title", "arrowup", "final_screenshot_1_boy", "chapter_1"})
        EXPECT_FALSE(Has(name + "_001")) << name;
}

TEST_F(MenuArt, StretchedAndTiledPicturesHaveTheSizesTheCodeCountsOn)
{
    for (const char* name : {"fog", "contour_fullmap_h", "contour_fullmap_v", "menu_background_1"})
        ASSERT_TRUE(Has(name)) << name;

    // Scaled by cell / 5.5, an 11-pixel fog covers its 2 x 2-tile cell; it must hide
    // the map everywhere, so it has no see-through pixel.
    s_Rect fog = Frame("fog");
    EXPECT_EQ(fog.w, 11);
    EXPECT_EQ(fog.h, 11);
    for (int y = fog.y; y < fog.y + fog.h; ++y)
        for (int x = fog.x; x < fog.x + fog.w; ++x)
            ASSERT_EQ(m_Page.Alpha(x, y), 255) << "fog pixel " << x - fog.x << "," << y - fog.y;

    // The map's frame is stretched by half the cell count: 2 px along that axis.
    EXPECT_EQ(Frame("contour_fullmap_h").w, 2);
    EXPECT_EQ(Frame("contour_fullmap_v").h, 2);
    EXPECT_EQ(Frame("contour_fullmap_h").h, Frame("contour_fullmap_v").w);

    // The dialogue box keeps its width and grows with every line.
    for (int lines = 2; lines <= 6; ++lines) {
        SCOPED_TRACE(lines);
        s_Rect shorter = Frame("menu_background_" + std::to_string(lines - 1));
        s_Rect box = Frame("menu_background_" + std::to_string(lines));
        EXPECT_EQ(box.w, shorter.w);
        EXPECT_GT(box.h, shorter.h);
    }
}

TEST_F(MenuArt, TheFiftySixFinalSlidesAreAllDifferentAndShareOneSize)
{
    std::set<std::string> seen;
    s_Rect first = Frame("final_screenshot_1_boy");
    for (const char* sex : {"_boy", "_girl"})
        for (int slide = 1; slide <= 28; ++slide) {
            std::string name = "final_screenshot_" + std::to_string(slide) + sex;
            ASSERT_TRUE(Has(name)) << name;
            EXPECT_EQ(Frame(name).w, first.w) << name;
            EXPECT_EQ(Frame(name).h, first.h) << name;
            EXPECT_TRUE(seen.insert(Pixels(name)).second) << name << " repeats an earlier slide";
        }
    // Each title names its language differently, over one logo.
    std::set<std::string> titles;
    for (const char* language : {"", "_french", "_japanese", "_thai"})
        EXPECT_TRUE(titles.insert(Pixels(std::string("title") + language)).second) << language;
}
