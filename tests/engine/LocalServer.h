/*
 * Accepts connections on a loopback port and records the first line of each complete request for
 * tests to compare. The constructor opens the socket and learns its port before it starts the
 * thread, so Url() is usable at once. From then on the thread runs Serve() until the destructor
 * sets the stop flag. The test thread reads the request list under a mutex and the connection
 * count as an atomic.
 */
#pragma once
// A tiny HTTP server on the loopback address for tests of what the game sends.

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

namespace qm_test {

using namespace std::chrono_literals;

// A tiny HTTP server on 127.0.0.1 (a free port) that records request lines. It either
// answers every request with an empty 200 or, when `answer` is false, holds the
// connection open without a word.
class LocalServer {
 public:
  explicit LocalServer(bool answer) : m_answer(answer) {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname below tells which one it gave.
    address.sin_port = 0;
    int yes = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 16) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      // Leaves without starting the thread, which is why the destructor asks whether it can be
      // joined.
      return;
    }
    socklen_t length = sizeof address;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    m_stop = true;
    // Join before closing: the thread polls the listening socket and adds to m_held without a
    // lock.
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_held) close(fd);
    if (m_listen >= 0) close(m_listen);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  int Connections() const { return m_connections; }

  // Waits (bounded) until the server has seen this many connections.
  bool WaitForConnections(int count) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (m_connections < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return m_connections >= count;
  }

 private:
  void Serve() {
    std::vector<int> clients;
    std::vector<std::string> pending;
    while (!m_stop) {
      std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
      for (int fd : clients) fds.push_back({fd, POLLIN, 0});
      // The 20 ms timeout bounds how long a stop request goes unnoticed when there is no traffic.
      if (poll(fds.data(), fds.size(), 20) <= 0) continue;
      const size_t polled = clients.size();  // a client accepted below is polled next time
      if (fds[0].revents & POLLIN) {
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd >= 0) {
          ++m_connections;
          if (m_answer) {
            clients.push_back(fd);
            pending.emplace_back();
          } else {
            m_held.push_back(fd);
          }
        }
      }
      // Entry 0 of fds is the listening socket, so clients[i] matches fds[i + 1]. Going backwards
      // keeps that true after an erase: removing client 1 moves only later ones, which are already
      // done.
      for (size_t i = polled; i-- > 0;) {
        if (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[2048];
        ssize_t got = recv(clients[i], buffer, sizeof buffer, 0);
        // 0 means the peer closed its side, a negative value an error.
        bool closeIt = got <= 0;
        if (got > 0) pending[i].append(buffer, static_cast<size_t>(got));
        size_t end;
        // TCP keeps no request boundaries. One read may hold two requests, which the loop answers
        // in turn, or half of one, which stays in pending until the blank line arrives. A request
        // body is not accounted for, so this suits GET.
        while ((end = pending[i].find("\r\n\r\n")) != std::string::npos) {
          {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(pending[i].substr(0, pending[i].find("\r\n")));
          }
          pending[i].erase(0, end + 4);
          const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
          // The size less 1 leaves out the terminating zero. MSG_NOSIGNAL turns a write to a
          // closed connection into an error instead of a signal that ends the process.
          send(clients[i], reply, sizeof reply - 1, MSG_NOSIGNAL);
        }
        if (closeIt) {
          close(clients[i]);
          clients.erase(clients.begin() + static_cast<long>(i));
          pending.erase(pending.begin() + static_cast<long>(i));
        }
      }
    }
    for (int fd : clients) close(fd);
  }

  bool m_answer;
  int m_listen = -1;
  int m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::mutex m_mutex;
  std::vector<std::string> m_requests;
  std::vector<int> m_held;
};

}  // namespace qm_test
