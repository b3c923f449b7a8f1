// The player's paper-doll art: every layer frame the figure can ask for is packed in
// the atlas loaded for its animation, all layers of an animation step together on
// one canvas, and a frame packed without its clear border draws exactly where the
// whole canvas would.
#include "../assets/AssetFiles.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace assettest;
namespace fs = std::filesystem;

namespace {

struct s_Frame {
    int w = 0, h = 0;             // packed size
    int sourceW = 0, sourceH = 0; // the canvas
};

// Frame name (without ".png") -> sizes, from a built frame list.
std::map<std::string, s_Frame> ReadFrames(const std::string& path)
{
    std::map<std::string, s_Frame> frames;
    std::string text = ReadWhole(path);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    doc.parse<0>(buffer.data());
    auto* plist = doc.first_node("plist");
    auto* top = plist ? plist->first_node("dict") : nullptr;
    auto* key = top ? top->first_node("key") : nullptr;
    if (!key || std::string(key->value()) != "frames")
        return frames;
    auto* dict = key->next_sibling("dict");
    for (auto* name = dict->first_node("key"); name; name = name->next_sibling("key")) {
        auto* entry = name->next_sibling("dict");
        s_Frame frame;
        for (auto* field = entry->first_node("key"); field; field = field->next_sibling("key")) {
            std::string fieldName = field->value();
            const char* value = field->next_sibling()->value();
            int x, y;
            if (fieldName == "frame")
                std::sscanf(value, "{{%d,%d},{%d,%d}}", &x, &y, &frame.w, &frame.h);
            else if (fieldName == "sourceSize")
                std::sscanf(value, "{%d,%d}", &frame.sourceW, &frame.sourceH);
        }
        std::string file = name->value();
        frames[file.substr(0, file.size() - 4)] = frame;
    }
    return frames;
}

struct s_Look {
    int skin, shirt, pants, hairStyle, hairColour, armor, weapon;
};

// How many numbered frames an animation has: the first missing number ends it.
int CountFrames(const std::map<std::string, s_Frame>& frames, const std::string& name)
{
    int n = 0;
    char number[16];
    for (;;) {
        std::snprintf(number, sizeof number, "_%03d", n + 1);
        if (!frames.count(name + number))
            return n;
        ++n;
    }
}

const char* const kBases[] = {"Arret_Arriere", "Arret_Droit",    "Arret_Devant",  "Marche_Arriere",
                              "Marche_Droit",  "Marche_Devant",  "Attack_Arriere", "Attack_Droit",
                              "Attack_Devant", "Obtient_Devant", "Grapin_Arriere"};

// The atlas each animation's frames are loaded from.
std::string AtlasOf(const std::string& sex, const std::string& base)
{
    std::string action = base.substr(0, base.find('_'));
    if (action == "Arret")
        return "main_gameplay0";
    std::string lower;
    for (char c : action)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(sex == "f" ? "girl_" : "boy_") + lower;
}

class PlayerArt : public ::testing::Test {
protected:
    const std::map<std::string, s_Frame>& Atlas(const std::string& name)
    {
        auto found = m_Atlases.find(name);
        if (found == m_Atlases.end())
            found = m_Atlases.emplace(name, ReadFrames(DataPath("res/" + name + ".plist"))).first;
        return found->second;
    }
    std::map<std::string, std::map<std::string, s_Frame>> m_Atlases;
};

} // namespace

TEST_F(PlayerArt, EveryLayerOfEveryLookIsInTheAtlasOfItsAnimationInStep)
{
    std::vector<s_Look> looks = {{0, 0, 0, 0, 0, 0, 0}, {4, 4, 5, 7, 9, 6, 7}, {0, 3, 1, 4, 6, 0, 5}};
    std::mt19937 random(20261223);
    auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    for (int i = 0; i < 6; ++i)
        looks.push_back({pick(5), pick(5), pick(6), pick(8), pick(10), pick(7), pick(8)});

    char name[96];
    for (const char* sex : {"m", "f"})
        for (const s_Look& look : looks)
            for (const char* base : kBases) {
                const auto& frames = Atlas(AtlasOf(sex, base));
                ASSERT_FALSE(frames.empty()) << AtlasOf(sex, base);
                std::vector<std::string> layers;
                std::snprintf(name, sizeof name, "%s_body_%i_%s", sex, look.skin, base);
                layers.push_back(name);
                std::snprintf(name, sizeof name, "%s_shirt_%i_%i_%s", sex, 0, look.shirt, base);
                layers.push_back(name);
                std::snprintf(name, sizeof name, "%s_pants_%i_%i_%s", sex, 0, look.pants, base);
                layers.push_back(name);
                std::snprintf(name, sizeof name, "%s_hair_%i_%i_%s", sex, look.hairStyle, look.hairColour, base);
                layers.push_back(name);
                std::snprintf(name, sizeof name, "%s_armor_%i_%s", sex, look.armor, base);
                layers.push_back(name);
                if (std::string(base).rfind("Attack", 0) == 0) {
                    std::snprintf(name, sizeof name, "%s_weapon_%i_%s", sex, look.weapon, base);
                    layers.push_back(name);
                }
                int expected = CountFrames(frames, layers.front() + "_top");
                EXPECT_GE(expected, 2) << layers.front();
                for (const std::string& layer : layers)
                    for (const char* half : {"_top", "_bottom"}) {
                        std::string frame = layer + half;
                        ASSERT_EQ(CountFrames(frames, frame), expected) << frame << " in " << AtlasOf(sex, base);
                        // Halves overlay each other only if they share one canvas.
                        const s_Frame& first = frames.at(frame + "_001");
                        EXPECT_EQ(first.sourceW, 128) << frame;
                        EXPECT_EQ(first.sourceH, 128) << frame;
                    }
            }
}

TEST_F(PlayerArt, BoatsAndTheRodAnimateWithTheFigureTheyGoWith)
{
    const auto& shared = Atlas("main_gameplay0");
    for (const char* direction : {"Arriere", "Droit", "Devant"}) {
        std::string base = std::string("Arret_") + direction;
        EXPECT_EQ(CountFrames(shared, base + "_Fishing"), CountFrames(shared, "m_body_0_" + base + "_top")) << base;
    }
    for (const char* base : kBases) {
        std::string name = base;
        if (name.rfind("Grapin", 0) == 0)
            continue; // the hook is never used on water
        int figure = CountFrames(Atlas(AtlasOf("m", name)), "m_body_0_" + name + "_top");
        for (const char* boat : {"_Raft", "_Ship"}) {
            EXPECT_EQ(CountFrames(shared, name + boat), figure) << name << boat;
            // Boats are drawn at a third of the figure's scale, so their pictures are three times larger.
            if (shared.count(name + boat + "_001")) {
                EXPECT_EQ(shared.at(name + boat + "_001").sourceW, 3 * 128) << name << boat;
            }
        }
    }
}

TEST_F(PlayerArt, FigureAtlasesStayWithinOnePage)
{
    for (const char* atlas : {"main_gameplay0", "boy_marche", "boy_attack", "boy_obtient", "boy_grapin", "girl_marche",
                              "girl_attack", "girl_obtient", "girl_grapin"}) {
        s_Atlas page = ReadAtlas(DataPath(std::string("res/") + atlas + ".plist"));
        ASSERT_TRUE(page.parsed) << atlas << ": " << page.error;
        EXPECT_LE(page.width, 4096) << atlas;
        EXPECT_LE(page.height, 4096) << atlas;
    }
}

namespace {

constexpr int kScreen = 64;

class TrimmedFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_SKIP_WITHOUT_TOOL("qm_atlas");
        m_Dir = fs::path(QM_TEST_BINARY_DIR) / "player_art_out";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "src");
        // The same picture twice: packed trimmed, and on its whole canvas. Its
        // border is uneven and odd-sized, so the offset falls on half pixels.
        std::ofstream(m_Dir / "src" / "dots.art") << "trim cut_\n"
                                                     "frame cut_dot 16 12\n"
                                                     "  rect 9 4 3 2 red\n"
                                                     "  pixel 9 6 blue\n"
                                                     "copy whole_dot cut_dot\n"
                                                     "frame tiny 2 1\n"
                                                     "  pixel 1 0 red\n"
                                                     "copy tiny_big tiny zoom 3\n";
        std::string palette = std::string(QM_FIXTURES_DIR) + "/../../assets/art/palette.txt";
        s_RunResult run = RunTool("qm_atlas", "--palette " + palette + " --name dots --out " + m_Dir.string() + " " +
                                                  (m_Dir / "src").string());
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", kScreen, kScreen, true));
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile((m_Dir / "dots.plist").string()));
    }
    void TearDown() override
    {
        if (!IsSkipped())
            engine::Director::getInstance()->shutdown();
    }
    // The screen with one frame drawn under a mirrored, scaled parent, as the
    // figure's roots draw the layer halves.
    std::vector<uint8_t> Draw(const std::string& frame, float scaleX)
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Node* root = engine::Node::create();
        root->setPosition(engine::Vec2(32, 32));
        root->setScaleX(scaleX);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(sprite, nullptr) << frame;
        if (!sprite)
            return {};
        sprite->getTexture()->setAliasTexParameters(); // the game draws the figure unfiltered
        sprite->setScale(2);
        root->addChild(sprite);
        scene->addChild(root);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->drawFrame(0);
        engine::Image* image = engine::Director::getInstance()->captureScreen();
        std::vector<uint8_t> pixels = image->getData();
        image->release();
        return pixels;
    }
    // The one quad a frame draws under the same parent.
    engine::DrawCommand Quad(const std::string& frame, float scaleX)
    {
        engine::Node* root = engine::Node::create();
        root->setPosition(engine::Vec2(32, 32));
        root->setScaleX(scaleX);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setScale(2);
        root->addChild(sprite);
        engine::RenderQueue queue;
        root->visit(queue, engine::Transform::identity(), 255);
        EXPECT_EQ(queue.commands().size(), 1u) << frame;
        return queue.commands().empty() ? engine::DrawCommand{} : queue.commands().front();
    }
    fs::path m_Dir;
};

} // namespace

TEST_F(TrimmedFrames, DrawWhereTheirWholeCanvasWouldAtEveryMirroring)
{
    std::map<std::string, s_Frame> frames = ReadFrames((m_Dir / "dots.plist").string());
    ASSERT_TRUE(frames.count("cut_dot") && frames.count("whole_dot"));
    // Trimmed to the picture's 3 x 3 pixels, keeping the canvas as its source size.
    EXPECT_EQ(frames["cut_dot"].w, 3);
    EXPECT_EQ(frames["cut_dot"].h, 3);
    EXPECT_EQ(frames["cut_dot"].sourceW, 16);
    EXPECT_EQ(frames["cut_dot"].sourceH, 12);
    // Frames not named by a trim line keep their whole canvas.
    EXPECT_EQ(frames["whole_dot"].w, 16);
    EXPECT_EQ(frames["whole_dot"].h, 12);

    // On screen, unmirrored: the same pixels in the same places.
    std::vector<uint8_t> cut = Draw("cut_dot.png", 1);
    std::vector<uint8_t> whole = Draw("whole_dot.png", 1);
    ASSERT_EQ(cut.size(), whole.size());
    ASSERT_FALSE(cut.empty());
    int lit = 0;
    for (size_t i = 0; i < cut.size(); i += 4)
        lit += cut[i] || cut[i + 2] ? 1 : 0;
    EXPECT_EQ(lit, 4 * 7); // seven pixels, each a 2 x 2 block on screen
    EXPECT_TRUE(cut == whole);

    // Mirrored as the figure is for "Gauche": every corner of the trimmed quad lies
    // where the whole canvas puts that canvas point (compared as geometry, since
    // the software rasteriser rounds mirrored quads its own way).
    for (float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(mirror);
        engine::DrawCommand cutQuad = Quad("cut_dot.png", mirror), wholeQuad = Quad("whole_dot.png", mirror);
        // Canvas point of each corner: its texture pixel, less the frame's place on
        // the page, plus where the packed rectangle sits on the canvas.
        auto canvasOf = [](const engine::DrawCommand& quad, int corner, float pageX, float pageY, float trimX, float trimY) {
            return engine::Vec2(quad.uvs[corner].x * 16 - pageX + trimX, quad.uvs[corner].y * 16 - pageY + trimY);
        };
        s_Atlas atlas = ReadAtlas((m_Dir / "dots.plist").string());
        s_Rect cutRect = atlas.frames["cut_dot.png"], wholeRect = atlas.frames["whole_dot.png"];
        // The whole quad's canvas-to-screen map, from three of its corners.
        engine::Vec2 c0 = canvasOf(wholeQuad, 0, wholeRect.x, wholeRect.y, 0, 0);
        engine::Vec2 c1 = canvasOf(wholeQuad, 1, wholeRect.x, wholeRect.y, 0, 0);
        engine::Vec2 c3 = canvasOf(wholeQuad, 3, wholeRect.x, wholeRect.y, 0, 0);
        auto screenOf = [&](const engine::Vec2& p) {
            float s = (p.x - c0.x) / (c1.x - c0.x), t = (p.y - c0.y) / (c3.y - c0.y);
            engine::Vec2 a = wholeQuad.corners[0], b = wholeQuad.corners[1], d = wholeQuad.corners[3];
            return engine::Vec2(a.x + s * (b.x - a.x) + t * (d.x - a.x), a.y + s * (b.y - a.y) + t * (d.y - a.y));
        };
        for (int corner = 0; corner < 4; ++corner) {
            engine::Vec2 expected = screenOf(canvasOf(cutQuad, corner, cutRect.x, cutRect.y, 9, 4));
            EXPECT_FLOAT_EQ(cutQuad.corners[corner].x, expected.x) << corner;
            EXPECT_FLOAT_EQ(cutQuad.corners[corner].y, expected.y) << corner;
        }
    }
}

TEST_F(TrimmedFrames, ZoomEnlargesEveryPixelIntoABlock)
{
    std::map<std::string, s_Frame> frames = ReadFrames((m_Dir / "dots.plist").string());
    ASSERT_TRUE(frames.count("tiny_big"));
    EXPECT_EQ(frames["tiny_big"].w, 6);
    EXPECT_EQ(frames["tiny_big"].h, 3);
    s_Atlas atlas = ReadAtlas((m_Dir / "dots.plist").string());
    s_Picture page = LoadPicture((m_Dir / "dots.png").string());
    ASSERT_TRUE(page.Loaded());
    s_Rect big = atlas.frames["tiny_big.png"];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(page.Alpha(big.x + x, big.y + y), x >= 3 ? 255 : 0) << x << "," << y;
}
