/*
 * Sends GET requests from one background thread, so the calling code does not wait for the
 * network. get checks a URL, appends it to the queue under the mutex, starts the thread at the
 * first accepted request and wakes it. The thread takes one URL at a time, runs it through libcurl
 * and counts the outcome. The queue and its flags sit in a block owned jointly by client and
 * thread, so either may go first. shutdown raises the stop flags and then joins the thread or
 * leaves it behind; after that get refuses new requests.
 */
#include "engine/HttpClient.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/Log.h"

namespace engine {

// Everything the worker touches lives here, kept alive by the worker itself, so a
// worker left behind at shutdown never reads freed memory.
struct HttpClient::Shared {
  // Guards the queue and the three plain flags below, and the client's m_shutDown as well.
  std::mutex mutex;
  std::condition_variable wake;     // the worker: work arrived or stop asked
  std::condition_variable changed;  // waiters: a request finished or the worker ended
  std::deque<std::string> queue;
  bool busy = false;
  bool stopping = false;
  bool finished = false;
  // Atomic because libcurl's progress callback polls it during a transfer, when the worker does
  // not hold the mutex.
  std::atomic<bool> abort{false};
  std::atomic<uint64_t> answered{0};
  std::atomic<uint64_t> failed{0};
  std::atomic<uint64_t> dropped{0};
};

namespace {

#ifndef __EMSCRIPTEN__
// Must report the full byte count: libcurl treats a smaller number as a write error and fails the
// transfer. Without a callback it would print the body to stdout.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero result makes libcurl give up the transfer, which the worker then counts as failed.
int abortWhenStopping(void* shared, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(shared)->load() ? 1 : 0;
}

// libcurl's global setup has to run before the first handle is made, and several clients may be
// constructed, hence the once_flag.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
#else
void globalInit() {}
#endif

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// A URL as it may appear in a log line: printable and short.
std::string printable(const std::string& url) {
  std::string out;
  for (char c : url.substr(0, 200)) {
    unsigned char u = static_cast<unsigned char>(c);
    // Replacing control bytes keeps a line break inside a refused URL from splitting the log line.
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
  // Destroyed at normal program exit, where the destructor runs shutdown and may hold the exit up
  // for the grace time.
  static HttpClient instance;
  return &instance;
}

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(const Settings& settings) : m_settings(settings), m_shared(std::make_shared<Shared>()) {
  globalInit();
}

HttpClient::~HttpClient() { shutdown(); }

bool HttpClient::isAcceptedUrl(const std::string& url) {
  size_t hostStart;
  if (startsWithNoCase(url, "http://")) {
    hostStart = 7;
  } else if (startsWithNoCase(url, "https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool HttpClient::get(const std::string& url) {
  if (!isAcceptedUrl(url)) {
    logError("http: refusing \"%s\": only absolute http and https URLs without blanks are sent",
             printable(url).c_str());
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shutDown) {
      logWarning("http: the client has shut down; %s is not sent", printable(url).c_str());
      return false;
    }
    // Counts only waiting requests; the one in flight has already left the queue. With a capacity
    // of 64, up to 65 can be unfinished.
    if (m_shared->queue.size() >= m_settings.queueCapacity) {
      uint64_t dropped = ++m_shared->dropped;
      // One line when dropping starts and then one per hundred, not one per request.
      if (dropped % 100 == 1) {
        logWarning("http: %zu requests are waiting; dropping %s (%llu dropped so far)", m_shared->queue.size(),
                   printable(url).c_str(), static_cast<unsigned long long>(dropped));
      }
      return false;
    }
#ifdef __EMSCRIPTEN__
    // A page may only talk to its own site, and the build has no threads: the
    // statistics are not sent from the browser.
    ++m_shared->failed;
    static bool s_Told = false;
    if (!s_Told) logInfo("http: not here: the browser build sends no statistics (%s is not sent)", printable(url).c_str());
    s_Told = true;
    return false;
#else
    m_shared->queue.push_back(url);
#endif
  }
  if (!m_worker.joinable()) startWorker();
  // A notify sent before the new thread reaches its wait loses nothing, since the wait tests the
  // queue before sleeping.
  m_shared->wake.notify_one();
  return true;
}

void HttpClient::startWorker() {
#ifndef __EMSCRIPTEN__
  // The thread captures copies and not `this`, because a detached worker can outlive the client.
  std::shared_ptr<Shared> shared = m_shared;
  Settings settings = m_settings;
  m_worker = std::thread([shared, settings] {
    CURL* curl = curl_easy_init();
    for (;;) {
      std::string url;
      {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
        // Stop is tested before the queue, so nothing more is taken once shutdown has begun.
        if (shared->stopping) break;
        url = std::move(shared->queue.front());
        shared->queue.pop_front();
        // Set under the same lock as the pop; otherwise waitUntilIdle could see an empty queue and
        // no busy worker while this request is still unsent.
        shared->busy = true;
      }
      bool answered = false;
      if (curl) {
        // Clears the options of the previous request but keeps the handle's open connections for
        // reuse.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // A system proxy is used for the outside world, never for this machine.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.transferTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "quillmoor");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
        // The progress callback is called only when this is switched off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared->abort);
        // Any HTTP status counts as answered, a 404 or an unfollowed redirect included. Without a
        // handle the request counts as failed.
        answered = curl_easy_perform(curl) == CURLE_OK;
      }
      (answered ? shared->answered : shared->failed)++;
      {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->busy = false;
      }
      shared->changed.notify_all();
    }
    if (curl) curl_easy_cleanup(curl);
    {
      // Changing the flag under the mutex keeps shutdown from missing the notify between its test
      // and its sleep.
      std::lock_guard<std::mutex> lock(shared->mutex);
      shared->busy = false;
      shared->finished = true;
    }
    shared->changed.notify_all();
  });
#endif
}

void HttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Makes a second call harmless, such as the destructor's after an explicit shutdown.
    if (m_shutDown) return;
    m_shutDown = true;
    m_shared->stopping = true;
    m_shared->abort = true;
    m_shared->queue.clear();
  }
  m_shared->wake.notify_all();
  if (!m_worker.joinable()) return;
  bool finished;
  {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    finished = m_shared->changed.wait_for(lock, m_settings.shutdownGrace, [&] { return m_shared->finished; });
  }
  if (finished) {
    m_worker.join();
  } else {
    // A name lookup can ignore the abort; the worker finishes on its own later.
    m_worker.detach();
  }
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_shared->mutex);
  // True at once when nothing was ever queued. An ended worker also counts as idle, so a wait does
  // not run to its timeout after shutdown.
  return m_shared->changed.wait_for(lock, timeout, [&] {
    return (m_shared->queue.empty() && !m_shared->busy) || m_shared->finished;
  });
}

uint64_t HttpClient::getAnsweredCount() const { return m_shared->answered; }
uint64_t HttpClient::getFailedCount() const { return m_shared->failed; }
uint64_t HttpClient::getDroppedCount() const { return m_shared->dropped; }

}  // namespace engine
