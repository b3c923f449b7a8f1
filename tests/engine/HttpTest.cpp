/*
 * Runs the HTTP client against a loopback server and checks both what arrives there and what the
 * client counts. Requests are queued by get() and sent by a worker, so each test waits for the
 * client to be idle, or for the server to see a connection, before it looks at results. The cases
 * cover order, refused URLs, a full queue, shutdown during a stalled transfer and a port with no
 * listener.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "tests/engine/LocalServer.h"
#include "engine/Log.h"

using engine::HttpClient;
using namespace std::chrono_literals;

namespace {

using qm_test::LocalServer;

// Short limits keep a failing test from stalling the run; they stay below the 5 s that the tests
// wait for the client to become idle.
HttpClient::Settings QuickSettings() {
  HttpClient::Settings s;
  s.connectTimeoutMs = 2000;
  s.transferTimeoutMs = 3000;
  s.shutdownGrace = 300ms;
  return s;
}

TEST(HttpClient, SendsEveryQueuedRequestInOrder) {
  LocalServer server(true);
  HttpClient client(QuickSettings());
  ASSERT_TRUE(client.get(server.Url("/stat?name=NoSoundName&value=music_1")));
  ASSERT_TRUE(client.get(server.Url("/stat?name=Progress&value=3&user=7")));
  ASSERT_TRUE(client.get(server.Url("/report")));
  ASSERT_TRUE(client.waitUntilIdle(5s));
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /stat?name=NoSoundName&value=music_1 HTTP/1.1",
                                                          "GET /stat?name=Progress&value=3&user=7 HTTP/1.1",
                                                          "GET /report HTTP/1.1"}));
  EXPECT_EQ(client.getAnsweredCount(), 3u);
  EXPECT_EQ(client.getFailedCount(), 0u);
}

TEST(HttpClient, OnlyHttpAndHttpsUrlsAreAccepted) {
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {
      {"http://127.0.0.1/stat?a=1", true},
      {"https://127.0.0.1:8443/x", true},
      {"HTTP://127.0.0.1/", true},
      {"ftp://127.0.0.1/file", false},
      {"file:///etc/passwd", false},
      {"gopher://127.0.0.1/", false},
      {"127.0.0.1/stat", false},
      {"", false},
      {"http://", false},
      {"http:///path", false},
      {"http://127.0.0.1/a b", false},
      {"http://127.0.0.1/\r\nHost: elsewhere", false},
      {"httpx://127.0.0.1/", false},
  };
  // The scheme is matched without regard to case, the host must not be empty, and spaces or line
  // breaks are refused. A line break let through could add a header line to the request.
  for (const Case& c : cases) EXPECT_EQ(HttpClient::isAcceptedUrl(c.url), c.accepted) << c.url;

  LocalServer server(true);
  HttpClient client(QuickSettings());
  std::vector<std::string> errors;
  auto previous = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  bool sent = client.get("file:///etc/passwd");
  // The sink holds references to locals of this test, so the old one goes back before ASSERT_EQ,
  // which may return early.
  engine::setLogSink(previous);
  EXPECT_FALSE(sent);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("file:///etc/passwd"), std::string::npos);
  EXPECT_TRUE(client.waitUntilIdle(1s));
  EXPECT_EQ(server.Connections(), 0);
}

TEST(HttpClient, FullQueueDropsAndShutdownDoesNotWaitForASilentServer) {
  LocalServer server(false);
  HttpClient::Settings settings = QuickSettings();
  settings.queueCapacity = 4;
  settings.transferTimeoutMs = 30000;  // the server would hold the worker for this long
  HttpClient client(settings);
  auto previous = engine::setLogSink([](engine::LogLevel, const std::string&) {});
  ASSERT_TRUE(client.get(server.Url("/held")));
  // The worker must have taken the first request out of the queue before it is filled. Otherwise
  // "/held" could still occupy one of the 4 places and "/queued3" would be refused. With it gone,
  // 4 requests fit and the next, "/dropped", is the single drop counted.
  ASSERT_TRUE(server.WaitForConnections(1)) << "the worker is now stuck on the first request";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(client.get(server.Url("/queued" + std::to_string(i))));
  EXPECT_FALSE(client.get(server.Url("/dropped")));
  EXPECT_EQ(client.getDroppedCount(), 1u);

  auto start = std::chrono::steady_clock::now();
  client.shutdown();
  auto took = std::chrono::steady_clock::now() - start;
  // The grace is 300 ms and the transfer timeout 30 s, so a limit of 3 s tells them apart even on
  // a slow machine.
  EXPECT_LT(took, 3s) << "shutdown gives the worker a short grace, not the transfer timeout";
  EXPECT_FALSE(client.get(server.Url("/after")));
  engine::setLogSink(previous);
  EXPECT_EQ(server.Connections(), 1) << "queued requests are dropped at shutdown";
}

TEST(HttpClient, UnreachableServerCountsAsFailedWithoutHanging) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port. Closing the socket then leaves a port number that
  // was valid a moment ago and now refuses connections.
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // nothing listens on this port now

  HttpClient client(QuickSettings());
  ASSERT_TRUE(client.get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/stat"));
  ASSERT_TRUE(client.waitUntilIdle(5s));
  EXPECT_EQ(client.getFailedCount(), 1u);
  EXPECT_EQ(client.getAnsweredCount(), 0u);
}

}  // namespace
