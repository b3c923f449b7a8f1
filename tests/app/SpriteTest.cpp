/*
 * Checks c_Sprite, and the position rules it shares with c_ClippingNode and c_InterfaceLabel,
 * against frames that each case adds to the cache by name. The parameterised cases cover how a
 * name, the challenge flag and the top or bottom half choose a frame. The others step the shared
 * action manager by hand to test animation, or test reports, filtering, opacity and anchors. The
 * last group tests positions: callers give y downward from the parent's top edge, and the node
 * stores it upward from the bottom.
 */
#include "app/Sprite.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/app/AppTestSupport.h"
#include "app/ClippingNode.h"
#include "engine/Action.h"
#include "interface/InterfaceLabel.h"
#include "save/UserData.h"
#include "services/Statistics.h"

namespace {

using apptest::HeadlessTest;

class SpriteTest : public HeadlessTest {
 protected:
  void TearDown() override {
    g_UserData = nullptr;
    HeadlessTest::TearDown();
  }
  // A sprite held by the test (one reference), released at the end of the case.
  struct Release {
    // Engine objects are reference counted, so the test gives up its own reference instead of
    // deleting an object that others may still hold.
    void operator()(engine::Ref* r) const { r->release(); }
  };
  using Held = std::unique_ptr<c_Sprite, Release>;
  static Held Make(const char* name, float duration = 0.4f, bool loop = true) {
    return Held(new c_Sprite(name, duration, loop));
  }
  // Moves every running action, not just those of one sprite, so looping sprites are stopped
  // before their case ends.
  static void Advance(float seconds) { engine::ActionManager::getInstance()->update(seconds); }
};

struct s_FrameCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* label;
  std::vector<std::string> cached;
  const char* image;
  // Whether the name goes through SetImage, which looks for clothing halves, or through the
  // constructor, which does not.
  bool viaSetImage;
  // Read only when viaSetImage is true.
  bool top;
  bool challenge;
  const char* expected;  // the frame shown first, or null for no texture
};

class SpriteFrameRules : public SpriteTest, public ::testing::WithParamInterface<s_FrameCase> {};

TEST_P(SpriteFrameRules, ShowsTheFrameTheNameResolvesTo) {
  const s_FrameCase& c = GetParam();
  AddFrames(c.cached);
  std::unique_ptr<c_UserData> record(new c_UserData());
  // Set before the sprite gets its name, because the flag decides whether the _challenge picture
  // is preferred.
  record->ChallengeMode = c.challenge ? 1 : 0;
  g_UserData = record.get();

  // No case caches a frame called placeholder, so a frame seen after SetImage can come only from
  // that call.
  Held sprite = c.viaSetImage ? Make("placeholder") : Make(c.image);
  if (c.viaSetImage) sprite->SetImage(c.image, c.top);
  if (c.expected) {
    EXPECT_EQ(sprite->getSpriteFrame(), Frame(c.expected));
  } else {
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  }
  // The global does not own the record, which is destroyed when this function returns.
  g_UserData = nullptr;
}

// Each case caches the frame that should win, mostly beside one that should lose. With top false,
// f_shirt_2 tries the _bottom names, numbered frames before the still. The name with percent signs
// would fail if it were ever used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Names, SpriteFrameRules,
    ::testing::Values(
        s_FrameCase{"numbered_frames_win_over_the_still", {"walk_001.png", "walk_002.png", "walk.png"}, "walk", false,
                    false, false, "walk_001.png"},
        s_FrameCase{"still_image", {"tree.png"}, "tree", false, false, false, "tree.png"},
        s_FrameCase{"challenge_variant", {"tree.png", "tree_challenge.png"}, "tree", false, false, true,
                    "tree_challenge.png"},
        s_FrameCase{"challenge_without_variant", {"tree.png"}, "tree", false, false, true, "tree.png"},
        s_FrameCase{"variant_ignored_outside_challenge", {"tree.png", "tree_challenge.png"}, "tree", false, false,
                    false, "tree.png"},
        s_FrameCase{"clothing_bottom_frames", {"f_shirt_2_bottom_001.png", "f_shirt_2_bottom.png"}, "f_shirt_2", true,
                    false, false, "f_shirt_2_bottom_001.png"},
        s_FrameCase{"clothing_bottom_still", {"f_shirt_2_bottom.png", "f_shirt_2_top.png"}, "f_shirt_2", true, false,
                    false, "f_shirt_2_bottom.png"},
        s_FrameCase{"clothing_top_still", {"m_hat_top.png", "m_hat.png"}, "m_hat", true, true, false, "m_hat_top.png"},
        s_FrameCase{"constructor_uses_plain_rules", {"f_shirt_2.png", "f_shirt_2_top.png"}, "f_shirt_2", false, true,
                    false, "f_shirt_2.png"},
        s_FrameCase{"missing_image", {"other.png"}, "ghost", true, false, false, nullptr},
        s_FrameCase{"percent_in_name_is_plain_text", {"odd%s%n.png"}, "odd%s%n", true, false, false, "odd%s%n.png"}),
    [](const ::testing::TestParamInfo<s_FrameCase>& info) { return std::string(info.param.label); });

TEST_F(SpriteTest, AnimationSharesItsDurationAmongTheFramesUpToTheFirstGap) {
  AddFrames({"walk_001.png", "walk_002.png", "walk_003.png", "walk_004.png"});
  Held sprite = Make("walk", 0.4f, true);
  // 0.15 s falls in the second frame; the next call brings the total to 0.35 s, in the fourth.
  Advance(0.15f);  // 0.1 s per frame
  EXPECT_EQ(sprite->getSpriteFrame(), Frame("walk_002.png"));
  Advance(0.2f);
  EXPECT_EQ(sprite->getSpriteFrame(), Frame("walk_004.png"));
  sprite->stopAllActions();

  // Empties the cache so that the second half starts from the run frames alone.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  AddFrames({"run_001.png", "run_002.png", "run_004.png"});
  // Two frames share 0.4 s, so each lasts 0.2 s: the totals 0.15, 0.25 and 0.45 s give first,
  // second and, after wrapping to 0.05 s, first again.
  Held gap = Make("run", 0.4f, true);  // run_003 missing: a two-frame animation
  EXPECT_EQ(c_Sprite::getAnimation("run").size(), 2u);
  Advance(0.15f);
  EXPECT_EQ(gap->getSpriteFrame(), Frame("run_001.png"));
  Advance(0.1f);
  EXPECT_EQ(gap->getSpriteFrame(), Frame("run_002.png"));
  Advance(0.2f);  // loops back
  EXPECT_EQ(gap->getSpriteFrame(), Frame("run_001.png"));
  gap->stopAllActions();
}

TEST_F(SpriteTest, AnimationWithoutLoopStaysOnItsLastFrame) {
  AddFrames({"hit_001.png", "hit_002.png"});
  Held sprite = Make("hit", 0.2f, false);
  Advance(0.15f);
  // Far past the end: the finished action must be gone and must not have put an earlier picture
  // back.
  Advance(1.0f);
  EXPECT_EQ(sprite->getSpriteFrame(), Frame("hit_002.png"));
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// A loop whose passes take no time never uses up the elapsed time, so repeating it until none is
// left would not end.
TEST_F(SpriteTest, AnAnimationOfNoDurationShowsItsLastFrameWithoutHanging) {
  AddFrames({"spark_001.png", "spark_002.png", "spark_003.png"});
  Held looping = Make("spark", 0, true);
  Held once = Make("spark", 0, false);
  Advance(1.0f / 60);
  Advance(1.0f / 60);
  EXPECT_EQ(looping->getSpriteFrame(), Frame("spark_003.png"));
  EXPECT_EQ(once->getSpriteFrame(), Frame("spark_003.png"));
  looping->stopAllActions();
}

TEST_F(SpriteTest, SetImageReplacesTheAnimationAndKeepsTheAnchor) {
  AddFrames({"walk_001.png", "walk_002.png", "rock.png"});
  Held sprite = Make("walk");
  // Differs from the (0, 1) a new sprite gets, so a reset by SetImage would show.
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  sprite->SetImage("rock", false);
  // An animation left running would draw its next frame over the new picture.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite->getSpriteFrame(), Frame("rock.png"));
  EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_STREQ(sprite->GetImageName(), "rock");
  Held fresh = Make("rock");
  EXPECT_EQ(fresh->getAnchorPoint(), engine::Vec2(0, 1));
}

TEST_F(SpriteTest, MissingImagesAreReportedAtMostTenTimesARun) {
  AddFrames({"rock.png"});
  // The count is shared by all sprites for the whole run, so earlier cases could have used up part
  // of the ten.
  c_Sprite::ResetNoTextureReports();
  ClearSentStatistics();
  // Starts with a picture that exists, so that the checks below can tell it was removed.
  Held sprite = Make("rock");
  for (int i = 0; i < 12; ++i) sprite->SetImage("nothing_here", false);
  EXPECT_EQ(CountSentStatistics("NoTexture"), 10);
  EXPECT_EQ(SentStatistics().back().value, "nothing_here");
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);  // the old picture does not linger
  EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(SpriteTest, PixelArtIsSampledNearestButTheCandleLightIsSmooth) {
  AddFrames({"rock.png", "candleeffect.png"});
  Held rock = Make("rock");
  EXPECT_TRUE(Frame("rock.png")->getTexture()->isAliased());
  // Starts on another picture so that the smooth setting has to come from SetImage.
  Held light = Make("rock");
  light->SetImage("candleeffect", false);
  EXPECT_FALSE(Frame("candleeffect.png")->getTexture()->isAliased());
}

TEST_F(SpriteTest, OpacityIsAClampedFraction) {
  Held sprite(new c_Sprite());
  const struct {
    float in;
    uint8_t engine;
  } cases[] = {{1.5f, 255}, {1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {-0.3f, 0}};
  for (const auto& c : cases) {
    sprite->SetOpacity(c.in);
    EXPECT_EQ(sprite->getOpacity(), c.engine) << c.in;
    EXPECT_FLOAT_EQ(sprite->GetOpacity(), c.engine / 255.0f) << c.in;
  }
}

// A parent whose height is known: positions are measured down from its top edge.
engine::Node* MakeParent(float height) {
  engine::Node* parent = engine::Node::create();
  parent->setContentSize(engine::Size(200, height));
  return parent;
}

TEST_F(SpriteTest, PositionGivenBeforeTheParentIsConvertedOnce) {
  engine::Node* parent = MakeParent(100);
  engine::Node* other = MakeParent(50);
  c_Sprite* sprite = new c_Sprite();
  sprite->setPosition(10, 20);
  // Without a parent there is no height to measure from, so y stays as given until addChild turns
  // it into 100 - 20 = 80.
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 20);
  parent->addChild(sprite);
  EXPECT_FLOAT_EQ(sprite->getPosition().x, 10);
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 80);
  // getPositionY answers in the caller's top-down measure, while getPosition gives the engine's
  // own value.
  EXPECT_FLOAT_EQ(sprite->getPositionY(), 20);
  sprite->setParent(other);  // a second parent does not convert again
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 80);
  // Puts back the parent that really holds the sprite as a child.
  sprite->setParent(parent);
  sprite->release();
}

TEST_F(SpriteTest, PositionsOnAParentAreTopDown) {
  engine::Node* parent = MakeParent(100);
  c_Sprite* sprite = new c_Sprite();
  parent->addChild(sprite);
  // The parent keeps its own reference, so the sprite stays usable below.
  sprite->release();
  sprite->setPosition(5, 30);
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 70);
  sprite->setPositionY(10);  // a y given alone is top-down too
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 90);
  EXPECT_FLOAT_EQ(sprite->getPosition().x, 5);
  // Changing x alone must not convert the stored y again, which would flip 90 to 10.
  sprite->setPositionX(40);
  EXPECT_FLOAT_EQ(sprite->getPosition().y, 90);
  EXPECT_FLOAT_EQ(sprite->getPositionY(), 10);
}

TEST_F(SpriteTest, ClippingNodeFollowsTheSameConvention) {
  engine::Node* parent = MakeParent(100);
  c_ClippingNode* clip = c_ClippingNode::create(nullptr);
  ASSERT_NE(clip, nullptr);
  clip->setPosition(10, 20);
  parent->addChild(clip);
  EXPECT_FLOAT_EQ(clip->getPosition().y, 80);
  EXPECT_FLOAT_EQ(clip->getPositionY(), 20);
  // 100 - 40 = 60, the same conversion as for a sprite.
  clip->setPositionY(40);
  EXPECT_FLOAT_EQ(clip->getPosition().y, 60);
}

TEST_F(SpriteTest, InterfaceLabelFollowsTheSameConvention) {
  engine::Node* parent = MakeParent(100);
  c_InterfaceLabel* label = new c_InterfaceLabel("title", false);
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 3);
  label->setPosition(10, 20);
  parent->addChild(label);
  label->release();
  EXPECT_FLOAT_EQ(label->getPosition().y, 80);
  label->setPositionY(30);
  EXPECT_FLOAT_EQ(label->getPositionY(), 30);
  // Clamped as in c_Sprite, so 2.0 gives full opacity instead of overflowing the byte.
  label->SetOpacity(2.0f);
  EXPECT_EQ(label->getOpacity(), 255);
  label->setString("Hello");
  EXPECT_STREQ(label->GetText(), "Hello");
  label->SetFont("no_such_font");  // a missing font draws nothing but keeps the text
  EXPECT_STREQ(label->GetText(), "Hello");

  // With true as the second argument the label starts hidden.
  c_InterfaceLabel* tooltip = new c_InterfaceLabel("hint", true);
  EXPECT_FALSE(tooltip->isVisible());
  tooltip->release();
}

}  // namespace
