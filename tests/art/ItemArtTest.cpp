// The item and effect art the game looks up by name: every object kind's picture,
// icon, treasure-map picture and upper part must be a frame of a built atlas, and no
// two kinds may look the same on the map.
#include "../assets/AssetFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace assettest;
namespace fs = std::filesystem;

namespace {

struct s_Frame {
    std::string atlas;
    s_Rect rect;
};

// Every frame of every built atlas, by frame file name ("obj_3.png").
class c_BuiltFrames {
public:
    c_BuiltFrames()
    {
        for (const auto& entry : fs::directory_iterator(DataPath("res"))) {
            if (entry.path().extension() != ".plist")
                continue;
            std::string atlas = entry.path().stem().string();
            s_Atlas parsed = ReadAtlas(entry.path().string());
            for (const auto& [name, rect] : parsed.frames)
                m_Frames[name] = s_Frame{atlas, rect};
        }
    }

    // The frame the game shows for a picture name: the first animation frame, else the still.
    const s_Frame* Resolve(const std::string& name) const
    {
        auto it = m_Frames.find(name + "_001.png");
        if (it == m_Frames.end())
            it = m_Frames.find(name + ".png");
        return it == m_Frames.end() ? nullptr : &it->second;
    }

    // Raw RGBA bytes of a frame, so pictures can be compared pixel for pixel.
    std::string Pixels(const s_Frame& frame)
    {
        auto page = m_Pages.find(frame.atlas);
        if (page == m_Pages.end())
            page = m_Pages.emplace(frame.atlas, LoadPicture(DataPath("res/" + frame.atlas + ".png"))).first;
        const s_Picture& picture = page->second;
        std::string bytes = std::to_string(frame.rect.w) + "x" + std::to_string(frame.rect.h) + ":";
        if (!picture.Loaded() || frame.rect.x + frame.rect.w > picture.w || frame.rect.y + frame.rect.h > picture.h)
            return bytes;
        for (int y = 0; y < frame.rect.h; ++y)
            bytes.append(reinterpret_cast<const char*>(picture.At(frame.rect.x, frame.rect.y + y)),
                         static_cast<size_t>(frame.rect.w) * 4);
        return bytes;
    }

    const std::map<std::string, s_Frame>& All() const { return m_Frames; }

private:
    std::map<std::string, s_Frame> m_Frames;
    std::map<std::string, s_Picture> m_Pages;
};

struct s_Kind {
    std::string id, resource, icon;
    int type = 0, offsetX = 0, offsetY = 0;
};

std::vector<s_Kind> ReadKinds()
{
    std::vector<s_Kind> kinds;
    std::string text = ReadWhole(DataPath("scenes/objects.data"));
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    doc.parse<0>(buffer.data());
    auto* root = doc.first_node("root");
    auto* objects = root ? root->first_node("Objects") : nullptr;
    for (auto* node = objects ? objects->first_node("Object") : nullptr; node; node = node->next_sibling("Object")) {
        auto text = [&](const char* name) {
            auto* attribute = node->first_attribute(name);
            return attribute ? std::string(attribute->value()) : std::string();
        };
        auto number = [&](const char* name) { return std::atoi(text(name).c_str()); };
        kinds.push_back({text("id"), text("Resource"), text("ResourceIcon"), number("Type"), number("offsetX"),
                         number("offsetY")});
    }
    return kinds;
}

} // namespace

TEST(ItemArt, EveryObjectKindHasItsPictureIconMapAndUpperPart)
{
    c_BuiltFrames frames;
    std::vector<s_Kind> kinds = ReadKinds();
    ASSERT_GT(kinds.size(), 100u) << "objects.data was not read";
    for (const s_Kind& kind : kinds) {
        SCOPED_TRACE("object " + kind.id);
        ASSERT_FALSE(kind.resource.empty());
        const s_Frame* picture = frames.Resolve(kind.resource);
        ASSERT_NE(picture, nullptr) << kind.resource;
        // Lying on a tile and on the fishing line, the picture is 32-px-per-tile art.
        EXPECT_EQ(picture->rect.w, 32) << kind.resource;
        EXPECT_EQ(picture->rect.h, 32) << kind.resource;
        if (!kind.icon.empty()) {
            EXPECT_NE(frames.Resolve(kind.icon), nullptr) << kind.icon;
        }
        if (kind.type == 5) {
            EXPECT_NE(frames.Resolve("map_" + kind.id), nullptr) << "treasure map picture map_" << kind.id;
        }
        if (kind.offsetX != 0 || kind.offsetY != 0) {
            EXPECT_NE(frames.Resolve(kind.resource + "_oy"), nullptr) << "upper part " << kind.resource << "_oy";
        }
    }
}

TEST(ItemArt, NoTwoObjectKindsLookTheSame)
{
    c_BuiltFrames frames;
    std::map<std::string, std::string> owner; // picture bytes -> first kind showing them
    for (const s_Kind& kind : ReadKinds()) {
        const s_Frame* picture = frames.Resolve(kind.resource);
        if (!picture)
            continue; // reported by the test above
        auto [it, fresh] = owner.emplace(frames.Pixels(*picture), kind.id);
        EXPECT_TRUE(fresh) << "object " << kind.id << " (" << kind.resource << ") looks exactly like object "
                           << it->second;
    }
}

TEST(ItemArt, EffectsExistAtTheirScaleWithUnbrokenAnimations)
{
    c_BuiltFrames frames;
    struct s_Effect {
        const char* name;
        int w, h; // 0 when the size is free
    };
    // Explosions are 96-px-per-tile art; the rest are drawn at tile scale or free.
    const s_Effect effects[] = {
        {"boom", 96, 96},  {"show_entrance", 96, 96}, {"sulfur_cloud1", 0, 0}, {"sulfur_cloud2", 0, 0},
        {"pourbucket", 0, 0}, {"attack", 0, 0},       {"sleep", 0, 0},         {"item_transparent", 32, 32},
        {"dot_1", 32, 32}, {"dot_2", 32, 32},         {"dot_3", 32, 32},       {"dot_4", 32, 32},
    };
    for (const s_Effect& effect : effects) {
        SCOPED_TRACE(effect.name);
        const s_Frame* frame = frames.Resolve(effect.name);
        ASSERT_NE(frame, nullptr);
        if (effect.w != 0) {
            EXPECT_EQ(frame->rect.w, effect.w);
            EXPECT_EQ(frame->rect.h, effect.h);
        }
    }
    // The first missing number ends an animation, so a gap would silently drop its tail.
    for (const s_Effect& effect : effects) {
        const std::string prefix = std::string(effect.name) + "_";
        std::set<int> numbers;
        for (const auto& [name, frame] : frames.All()) {
            if (name.size() == prefix.size() + 7 && name.compare(0, prefix.size(), prefix) == 0 &&
                name.compare(name.size() - 4, 4, ".png") == 0) {
                std::string digits = name.substr(prefix.size(), 3);
                if (digits.find_first_not_of("0123456789") == std::string::npos)
                    numbers.insert(std::atoi(digits.c_str()));
            }
        }
        if (!numbers.empty()) {
            EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size())) << effect.name << " has a gap in its frames";
        }
    }
}
