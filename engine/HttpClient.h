#pragma once
// Fire-and-forget HTTP GET requests (statistics, progress reports). One worker thread
// sends them in order; nothing is read back and nothing is retried. The queue is
// bounded: when it is full a new request is dropped and logged. The program never
// waits for the network: shutting down gives the worker a short grace time and then
// leaves it behind.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class HttpClient {
 public:
  struct Settings {
    size_t queueCapacity = 64;
    long connectTimeoutMs = 3000;
    long transferTimeoutMs = 5000;
    std::chrono::milliseconds shutdownGrace{200};
  };

  // The game's client.
  static HttpClient* getInstance();

  HttpClient();
  explicit HttpClient(const Settings& settings);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a GET of the URL. False (with a logged reason) when the URL is refused,
  // the queue is full or the client has shut down.
  bool get(const std::string& url);

  // Only absolute http:// and https:// URLs with a host and no blanks or control
  // characters are sent.
  static bool isAcceptedUrl(const std::string& url);

  // Drops what is still queued, aborts the request in flight and waits at most the
  // grace time for the worker. Later requests are refused.
  void shutdown();

  // Waits until every queued request has been sent (or has failed). False on timeout.
  bool waitUntilIdle(std::chrono::milliseconds timeout);

  // Requests answered by the server (any status), failed (no answer), dropped (queue full).
  uint64_t getAnsweredCount() const;
  uint64_t getFailedCount() const;
  uint64_t getDroppedCount() const;

 private:
  struct Shared;
  void startWorker();

  Settings m_settings;
  std::shared_ptr<Shared> m_shared;
  std::thread m_worker;
  bool m_shutDown = false;
};

}  // namespace engine
