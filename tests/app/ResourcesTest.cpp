/*
 * Exercises the registry that maps resource names to paths and kinds, first through LoadResource
 * and then through LoadResourcesBlock, which reads entries from a parsed definition. The block
 * loader is given just the root element and reaches the registry through g_Resources, so the
 * fixture points that global at its own registry before each test. Sound effects are also
 * preloaded into the audio engine, which the fixture ends after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Resources.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"

namespace qm_test {
// Declared by hand, so the namespace, name and parameters must match the definition or the link
// fails.
std::string WriteTestWav(const std::string& name, float seconds);  // tests/engine/AudioTest.cpp
}

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override { g_Resources = &registry; }
  // The global goes back to null before the registry member is destroyed, so nothing can reach a
  // dead registry through it.
  void TearDown() override {
    g_Resources = nullptr;
    engine::AudioEngine::end();
  }
  c_Resources registry;
};

// A picture path is cut after its first slash: res/ui/button.png becomes ui/button.png, res/
// becomes empty, and a path with no slash stays whole. Sound paths are kept as given, and an entry
// is made even when the sound file is missing.
TEST_F(ResourcesTest, ImagePathsLoseTheirTopFolder) {
  struct Case {
    const char* name;
    const char* path;
    unsigned kind;
    const char* stored;
  } cases[] = {
      {"button", "res/ui/button.png", RESOURCE_IMAGE, "ui/button.png"},
      {"apple", "res/apple.png", RESOURCE_IMAGE, "apple.png"},
      {"plain", "plain.png", RESOURCE_IMAGE, "plain.png"},
      {"trailing", "res/", RESOURCE_IMAGE, ""},
      {"atlas", "res/items.plist", RESOURCE_IMAGE, "items.plist"},
      {"missing_sound", "sounds/none/click.wav", RESOURCE_SOUND, "sounds/none/click.wav"},
  };
  auto quiet = engine::setLogSink([](engine::LogLevel, const std::string&) {});
  for (const Case& c : cases) {
    c_Resource* entry = registry.LoadResource(c.name, c.path, c.kind);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->Path, c.stored) << c.name;
    EXPECT_EQ(entry->Kind, c.kind);
    EXPECT_EQ(registry.FindResourceByName(c.name), entry);
  }
  engine::setLogSink(quiet);
  EXPECT_EQ(registry.FindResourceByName("absent"), nullptr);
  EXPECT_EQ(registry.FindResourceByName(nullptr), nullptr);
}

TEST_F(ResourcesTest, FirstRegistrationOfANameStays) {
  c_Resource* first = registry.LoadResource("leaf", "res/leaf.png", RESOURCE_IMAGE);
  // The existing entry is returned and the new path is ignored, so pointers handed out earlier
  // keep their meaning.
  c_Resource* again = registry.LoadResource("leaf", "res/other/leaf2.png", RESOURCE_IMAGE);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->Path, "leaf.png");
  EXPECT_EQ(registry.Count(), 1);
}

TEST_F(ResourcesTest, BadEntriesAreRefusedWithAClearError) {
  std::vector<std::string> errors;
  auto previous = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  EXPECT_EQ(registry.LoadResource(nullptr, "res/a.png", RESOURCE_IMAGE), nullptr);
  EXPECT_EQ(registry.LoadResource("a", nullptr, RESOURCE_IMAGE), nullptr);
  std::string definition = R"(<root><resources>
      <sounds><sound path="sounds/a.wav"/><sound name="no_path"/></sounds>
      <images><image name="ok" path="res/ok.png"/></images>
    </resources></root>)";
  c_DataFile file("menu.data", definition.data(), definition.size());
  LoadResourcesBlock(file.Root());
  engine::setLogSink(previous);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_NE(registry.FindResourceByName("ok"), nullptr);
  // Two errors come from the direct calls and two from the block, in document order: the sound
  // without a name, then the one without a path. The count is asserted first because the next
  // lines index into the list.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[2].find("\"name\""), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("\"path\""), std::string::npos) << errors[3];
}

// Inside the sounds group the tag decides: a sound is decoded at once, while a music entry is just
// registered.
TEST_F(ResourcesTest, BuildingAMenuTwiceRegistersAndPreloadsItsEffectsOnce) {
  std::string click = qm_test::WriteTestWav("menu_click", 0.1f);
  std::string music = qm_test::WriteTestWav("menu_music", 0.1f);
  std::string definition = "<root><resources><sounds>"
                           "<sound name=\"sound_menu_click\" path=\"" + click + "\"/>"
                           "<music name=\"music_13\" path=\"" + music + "\"/>"
                           "</sounds><images><i name=\"back\" path=\"res/menu/back.png\"/></images>"
                           "<atlases><a name=\"menu_atlas\" path=\"res/menu.plist\"/></atlases>"
                           "</resources></root>";
  c_DataFile file("menu.data", definition.data(), definition.size());

  LoadResourcesBlock(file.Root());
  ASSERT_EQ(registry.Count(), 4);
  EXPECT_TRUE(engine::AudioEngine::isCached(click));
  EXPECT_FALSE(engine::AudioEngine::isCached(music)) << "a music track is decoded when it first plays";
  EXPECT_EQ(registry.FindResourceByName("sound_menu_click")->Kind, RESOURCE_SOUND);
  EXPECT_EQ(registry.FindResourceByName("back")->Path, "menu/back.png");
  EXPECT_EQ(registry.FindResourceByName("menu_atlas")->Path, "menu.plist");
  EXPECT_FALSE(engine::AudioEngine::isCached("res/menu/back.png")) << "pictures are not loaded as sounds";

  // With the cache left full, the effect from the first build would still be found there and a
  // second preload could not be noticed.
  engine::AudioEngine::uncacheAll();
  LoadResourcesBlock(file.Root());
  EXPECT_EQ(registry.Count(), 4);
  EXPECT_FALSE(engine::AudioEngine::isCached(click)) << "the second build finds the entry and preloads nothing";
}

// Covers a root with no resources element, an empty one, and groups that hold nothing or bare
// text. A null root is accepted too.
TEST_F(ResourcesTest, DefinitionsWithoutResourcesAddNothing) {
  for (const std::string& text : {std::string("<root/>"), std::string("<root><resources/></root>"),
                                  std::string("<root><resources><sounds/><images>text</images></resources></root>")}) {
    c_DataFile file("scene.data", text.data(), text.size());
    LoadResourcesBlock(file.Root());
  }
  LoadResourcesBlock(nullptr);
  EXPECT_EQ(registry.Count(), 0);
}

}  // namespace
