// The online services on the desktop: statistics and progress reports (off without an
// endpoint, URL-encoded, cut after encoding, sent to a real server on the loopback
// address without holding up the game), the ad manager's back-off and rewards, the
// survey credit and the rating's diamonds.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/HttpClient.h"
#include "engine/Platform.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/DesktopServices.h"
#include "services/InBrain.h"
#include "services/Statistics.h"
#include "tests/engine/LocalServer.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using namespace std::chrono_literals;

// Statistics go nowhere unless a test points them somewhere, and always off again.
struct EndpointGuard {
  // A destructor also runs when a failed assertion leaves the test early, so a test's endpoint and
  // version cannot leak into the ones that follow.
  ~EndpointGuard() {
    SetStatisticsEndpoint("");
    SetStatisticsVersion(nullptr);
  }
};

TEST(Statistics, ValuesAreUrlEncoded) {
  // Letters, digits and the four marks - _ . ~ pass unchanged; every other byte becomes a percent
  // sign and two upper-case hex digits. The accented letter is two bytes in UTF-8 and so gives two
  // escapes.
  const struct {
    const char* value;
    const char* encoded;
  } cases[] = {
      {"plain-name_1.2~", "plain-name_1.2~"},
      {"two words", "two%20words"},
      {"a&b=c#d", "a%26b%3Dc%23d"},
      {"100%", "100%25"},
      {"Zoé", "Zo%C3%A9"},
      {"line\nbreak\t", "line%0Abreak%09"},
      {"/../?x", "%2F..%2F%3Fx"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.value), c.encoded) << c.value;
}

// The addresses are built from an endpoint passed as an argument, so nothing is sent here. The
// guard matters for the version, which is shared state.
TEST(Statistics, TheAddressHasTheFixedKeysAndTheVersionOnceTheGameExists) {
  EndpointGuard guard;
  // Null means that no version is known yet; the key is still sent, with the value "unknown".
  SetStatisticsVersion(nullptr);
  EXPECT_EQ(StatisticUrl("http://stats.test/q/", "NoTexture", "tree 1&2", true, 77),
            std::string("http://stats.test/q/sendstats.php?statname=NoTexture&statvalue=tree%201%262&statos=") +
                engine::Device::getPlatformName() + "&statversion=unknown&app=3&user=77");
  SetStatisticsVersion("1.4 beta");
  EXPECT_NE(StatisticUrl("http://stats.test/", "A", "3", false, 1).find("&statversion=1.4%20beta&"),
            std::string::npos);
  EXPECT_EQ(ProgressUrl("https://stats.test/", 5, 1), "https://stats.test/sendprogress.php?value=5&app=3&challenge=1");
  EXPECT_EQ(StatisticUrl("", "A", "3", false, 1), "") << "no endpoint: nothing to send";
}

// Each & grows to the three characters %26, so 330 to 333 of them give 990 to 999 characters,
// around the limit. 100 stays well below it and the large sizes are far beyond.
TEST(Statistics, LongValuesAreCutAfterEncodingNeverThroughAnEscape) {
  const std::string endpoint = "http://stats.test/";
  for (size_t size : {100u, 330u, 331u, 332u, 333u, 2000u, 10000u}) {
    const std::string url = StatisticUrl(endpoint, "Long", std::string(size, '&'), true, 1);
    EXPECT_LE(url.size(), 989u);
    const size_t percent = url.rfind('%');
    ASSERT_NE(percent, std::string::npos);
    // The last percent sign must have two characters after it. In an address of 20 characters
    // ending in "%2" it would sit at 18, and 18 + 3 is more than 20.
    EXPECT_LE(percent + 3, url.size()) << "an escape cut in half at size " << size;
  }
  // The endpoint alone has 18 + 500 + 1 = 519 characters here, so the limit of 399 for a number's
  // address must hold even when the value is not what makes it long.
  EXPECT_LE(StatisticUrl(endpoint + std::string(500, 'p') + "/", "N", "1", false, 1).size(), 399u);
}

// The script name and its query are appended to the endpoint, so an address that already has a
// query or fragment, contains white space or lacks an http scheme is refused.
TEST(Statistics, OnlyAnHttpFolderAddressTurnsThemOn) {
  EndpointGuard guard;
  for (const char* bad : {"ftp://stats.test/", "javascript:alert(1)", "file:///etc/", "http://stats.test/?x=1",
                          "http://stats.test/#top", "http://two words/", "http://tab\t.test/", "stats.test"}) {
    EXPECT_FALSE(SetStatisticsEndpoint(bad)) << bad;
    EXPECT_EQ(StatisticsEndpoint(), "") << bad;
  }
  // The missing slash at the end is added; without it the script name would run into the folder's
  // name as "quillmoorsendstats.php".
  EXPECT_TRUE(SetStatisticsEndpoint("https://stats.test/quillmoor"));
  EXPECT_EQ(StatisticsEndpoint(), "https://stats.test/quillmoor/");
}

TEST(Statistics, AServerOnTheLoopbackReceivesTheExactPathsAndQueries) {
  EndpointGuard guard;
  qm_test::LocalServer server(true);
  ASSERT_TRUE(SetStatisticsEndpoint(server.Url("/stats/")));
  SetStatisticsVersion("2");
  SendStatistic("WrongQuestID", 351, 12);
  SendStatistic("DidResetPosition", "ice kingdom&more", 12);
  SendProgressReport(4, 0);
  // The Send calls only queue their requests. Without this wait the server's list would be read
  // before all three had arrived.
  ASSERT_TRUE(engine::HttpClient::getInstance()->waitUntilIdle(5s));
  const std::string os = engine::Device::getPlatformName();
  // The whole list is compared, so the order of sending counts too. The space and the & in the
  // text value must arrive escaped, or the & would start a new key.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{
                "GET /stats/sendstats.php?statname=WrongQuestID&statvalue=351&statos=" + os +
                    "&statversion=2&app=3&user=12 HTTP/1.1",
                "GET /stats/sendstats.php?statname=DidResetPosition&statvalue=ice%20kingdom%26more&statos=" + os +
                    "&statversion=2&app=3&user=12 HTTP/1.1",
                "GET /stats/sendprogress.php?value=4&app=3&challenge=0 HTTP/1.1"}));
}

TEST(Statistics, ASilentServerHoldsUpNoFrameAndTheQueueStaysBounded) {
  EndpointGuard guard;
  qm_test::LocalServer server(false);
  ASSERT_TRUE(SetStatisticsEndpoint(server.Url("/")));
  engine::HttpClient* client = engine::HttpClient::getInstance();
  // The client is shared by the whole process and its count may already be above zero, so only the
  // growth during this test is meaningful.
  const uint64_t droppedBefore = client->getDroppedCount();
  // Two hundred reports while the server never answers: each only queues.
  for (int i = 0; i < 200; ++i) SendStatistic("NoSoundName", "music_1", 1);
  // Shows that a request really reached the silent server, so the drops come from a blocked queue
  // and not from sending being off.
  EXPECT_TRUE(server.WaitForConnections(1));
  EXPECT_GT(client->getDroppedCount(), droppedBefore) << "the queue must drop, not grow, while nothing is sent";
  EXPECT_EQ(CountSentStatistics("NoSoundName") > 0, true);
}

// A video network whose placements are ready when told, and which counts load requests.
class c_FakeNetwork : public engine::VideoNetwork {
 public:
  // The ad manager registers itself here when it is built. The tests then play the network's part
  // by calling the stored listener.
  void setListener(engine::VideoListener* listener) override { Listener = listener; }
  void load(const std::string& placement) override { Loads.push_back(placement); }
  bool isAvailable(const std::string&) override { return Ready; }
  // Only notes the request and reports no end of the video, so no reward can come from here by
  // itself.
  bool show(const std::string& placement) override {
    Shown.push_back(placement);
    return true;
  }
  engine::VideoListener* Listener = nullptr;
  // One flag answers for every placement of this network.
  bool Ready = false;
  std::vector<std::string> Loads, Shown;
};

class AdManagerTest : public savetest::SaveTest {
 protected:
  // The base goes first because it creates the record and the directory; the networks must be
  // registered before a test builds its ad manager.
  void SetUp() override {
    savetest::SaveTest::SetUp();
    engine::Platform::setVideoNetwork(0, &m_First);
    engine::Platform::setVideoNetwork(1, &m_Second);
    g_UserData = m_Record.get();
  }
  // The platform holds plain pointers to this fixture's members, so they are taken out before the
  // fixture is destroyed.
  void TearDown() override {
    g_UserData = nullptr;
    engine::Platform::setVideoNetwork(0, nullptr);
    engine::Platform::setVideoNetwork(1, nullptr);
    savetest::SaveTest::TearDown();
  }
  // As members they outlive the ad manager, which is a local of each test.
  c_FakeNetwork m_First, m_Second;
};

// The waits after the first 15 seconds are 35, 60, 120 and then 600, which gives loads at 15, 50,
// 110, 230, 830 and 1430 seconds. Half an hour is enough for six; the next would come at 2030.
TEST_F(AdManagerTest, APlacementNeverReadyIsAskedForAgainLaterAndLater) {
  CAdManager ads;
  std::vector<double> loadTimes;
  double t = 0;
  for (int frame = 0; frame < 30 * 60 * 10; ++frame) {  // half an hour in tenths
    // Remembering the old length picks out the loads made by this one update, so that each gets
    // the right time.
    const size_t before = m_First.Loads.size();
    ads.Update(0.1f);
    t += 0.1;
    for (size_t i = before; i < m_First.Loads.size(); ++i) {
      if (m_First.Loads[i] == "rewarded") loadTimes.push_back(t);
    }
  }
  const double expected[] = {15, 50, 110, 230, 830};
  ASSERT_GE(loadTimes.size(), 6u);
  // The tolerance covers the step of a tenth of a second and the rounding that builds up over
  // thousands of additions.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(loadTimes[i], expected[i], 0.25) << "load " << i;
  EXPECT_NEAR(loadTimes[5] - loadTimes[4], 600, 0.25) << "then every ten minutes";
  EXPECT_TRUE(m_Second.Loads.empty()) << "only the first network is asked to load";
}

TEST_F(AdManagerTest, AReadyPlacementStartsItsWaitAndMissesAfresh) {
  CAdManager ads;
  // 600 steps of half a second make 300 seconds, past the loads at 50, 110 and 230 that each
  // follow a miss.
  for (int i = 0; i < 600; ++i) ads.Update(0.5f);
  EXPECT_GT(ads.m_Misses[CAdManager::FirstRewarded], 2);
  m_First.Ready = true;
  // The next load would be due only at 830 seconds, so a reset after this single short step shows
  // that readiness is noticed during the wait and not just at its end.
  ads.Update(0.5f);
  EXPECT_EQ(ads.m_Misses[CAdManager::FirstRewarded], 0);
  EXPECT_EQ(ads.m_Wait[CAdManager::FirstRewarded], 35);
  EXPECT_TRUE(ads.AdAvailable());
  const struct {
    int misses;
    float wait;
  } table[] = {{0, 35}, {1, 60}, {2, 120}, {3, 600}, {9, 600}};
  // The count of misses may go on rising, but the wait stays at 600 from the third miss.
  for (const auto& row : table) EXPECT_EQ(CAdManager::WaitAfterMisses(row.misses), row.wait);
}

TEST_F(AdManagerTest, ARewardIsPaidForACompletedViewOnlyOnce) {
  CAdManager ads;
  c_UserData& r = *m_Record;
  r.MaxHp = 24;
  // Health is set back to 0 before each network's turn, since a paid reward leaves it full and
  // would hide a missing second one.
  auto dead = [&] { r.Hp = 0; };

  dead();
  // The second network reports the end of a view and how it ended, so the reward depends on both
  // the placement's name and the Completed value.
  m_Second.Listener->onFinished("rewardedVideo", engine::VideoEnd::Skipped);
  EXPECT_EQ(r.Hp, 0) << "a video closed early pays nothing";
  m_Second.Listener->onFinished("interstitialvideo", engine::VideoEnd::Completed);
  EXPECT_EQ(r.Hp, 0) << "an interstitial pays nothing";
  m_Second.Listener->onError("rewardedVideo", "network down");
  EXPECT_EQ(r.Hp, 0);
  m_Second.Listener->onFinished("rewardedVideo", engine::VideoEnd::Completed);
  EXPECT_EQ(r.Hp, 24) << "a completed view revives with full health";

  dead();
  // The first network reports closing and earning separately. Closing alone pays nothing; only
  // onReward for the rewarded placement does.
  m_First.Listener->onDismissed("rewarded");
  EXPECT_EQ(r.Hp, 0);
  m_First.Listener->onReward("interstitial");
  EXPECT_EQ(r.Hp, 0);
  m_First.Listener->onReward("rewarded");
  EXPECT_EQ(r.Hp, 24);
}

TEST_F(AdManagerTest, TheIntermissionReportsACompletedViewOnceInstantly) {
  // Must come before the ad manager is built: this replaces the second network, and the manager
  // listens to the networks it finds at that time.
  InstallDesktopServices();
  SetInstantVideos(true);
  CAdManager ads;  // listens to the intermission, now the second network
  engine::VideoNetwork* intermission = engine::Platform::getVideoNetwork(1);
  ASSERT_NE(intermission, &m_Second);
  m_Record->MaxHp = 20;
  m_Record->Hp = 0;
  EXPECT_TRUE(ads.AdAvailable());
  // With instant videos the end is reported inside this call, so the health can be checked on the
  // next line without running any updates.
  ads.Show();
  EXPECT_EQ(m_Record->Hp, 20);
  EXPECT_FALSE(intermission->isAvailable("rewarded")) << "it plays only the second network's placement";
  // The switch is shared by all tests and TearDown does not touch it.
  SetInstantVideos(false);
}

// A survey provider that reports whatever it is told to.
class c_FakeSurveys : public engine::SurveyProvider {
 public:
  bool init(const std::string&) override { return true; }
  bool destroyCallbacks() override { return true; }
  // Returns the amount earned and not a yes or no; -1 means that there is none.
  int isRewardAvailable() override { return Reward; }
  // Marks the amount as credited by going back to -1, and counts the calls so that a test can see
  // how often that happened.
  bool resetReward() override {
    ++Resets;
    Reward = -1;
    return true;
  }
  bool showSurvey() override { return true; }
  int Reward = -1;
  int Resets = 0;
};

TEST_F(AdManagerTest, SurveyDiamondsAreCreditedOnceAndNonsenseIsRefused) {
  c_FakeSurveys surveys;
  engine::Platform::setSurveyProvider(&surveys);
  const int start = m_Record->Diamonds;
  InBrain::CreditSurveyReward();
  EXPECT_EQ(m_Record->Diamonds, start) << "-1: nothing earned";
  surveys.Reward = 40;
  InBrain::CreditSurveyReward();
  // The first call credits 40 and resets the provider, so this one finds -1 and must neither pay
  // nor reset again.
  InBrain::CreditSurveyReward();
  EXPECT_EQ(m_Record->Diamonds, start + 40);
  EXPECT_EQ(surveys.Resets, 1);
  // A negative amount, one just above the limit and a huge one. Each must still be reset, or the
  // same refused amount would come back at every later check.
  for (int nonsense : {-7, InBrain::kMaxCredit + 1, 2000000000}) {
    surveys.Reward = nonsense;
    InBrain::CreditSurveyReward();
    EXPECT_EQ(m_Record->Diamonds, start + 40) << nonsense;
    EXPECT_EQ(surveys.Reward, -1) << "a refused credit is still marked credited";
  }
  engine::Platform::setSurveyProvider(nullptr);

  InstallSurveyStandIn(15);
  // Nothing is earned until a survey has been shown; after that the 15 join the earlier 40, which
  // makes start + 55.
  EXPECT_EQ(InBrain::IsRewardAvailable(), -1);
  EXPECT_TRUE(InBrain::ShowSurvey());
  InBrain::CreditSurveyReward();
  EXPECT_EQ(m_Record->Diamonds, start + 55);
  engine::Platform::setSurveyProvider(nullptr);
}

// The payment is not limited to once: two calls add 25 each. They reach this record through
// g_UserData, which SetUp points at it.
TEST_F(AdManagerTest, EachRatingPaysTwentyFiveDiamonds) {
  const int start = m_Record->Diamonds;
  PayForRating();
  PayForRating();
  EXPECT_EQ(m_Record->Diamonds, start + 50);
}

}  // namespace
