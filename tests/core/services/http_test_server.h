/*
 * A thread started in the constructor waits for connections and serves them one at a time: it
 * reads a request, records it, sends the current reply and closes. The test thread sets the reply
 * and reads the records under the mutex that the server thread also takes. Socket and port are
 * fixed before the thread starts and so need no lock.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for the HTTP client tests: it records
// each request and answers with the reply set for it. Only the loopback
// address is ever used.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/thread.h"

namespace qmtest {

struct THttpRequest {
  std::string method, target, headers, body;
};

class THttpTestServer : public LS50::TThread {
 public:
  THttpTestServer() {
    mSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed address, so the system picks a free one; getsockname reads
    // it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(mSocket, 8);
    socklen_t size = sizeof(address);
    getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
    mPort = ntohs(address.sin_port);
    Start();
  }
  ~THttpTestServer() override {
    // Run still polls mSocket until it returns, so the socket is closed after the join.
    Join();
    close(mSocket);
  }

  int Port() const { return mPort; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(mPort); }
  // The whole answer, status line included.
  void SetReply(const std::string& status, const std::string& body, const std::string& extraHeaders = "") {
    std::lock_guard<std::mutex> lock(mMutex);
    // Each extra header must bring its own "\r\n", since the blank line that ends the headers
    // follows directly.
    mReply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
  }
  std::vector<THttpRequest> Requests() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
  }

  void Run(const std::atomic<bool>* stopFlag) override {
    while (!*stopFlag) {
      pollfd waiting{mSocket, POLLIN, 0};
      // The short timeout lets an idle server look at stopFlag about every 20 ms.
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(mSocket, nullptr, nullptr);
      if (client >= 0) Serve(client);
    }
  }

 private:
  void Serve(int client) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    while (true) {
      pollfd waiting{client, POLLIN, 0};
      if (poll(&waiting, 1, 2000) <= 0) break;
      const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      data.append(buffer, static_cast<size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        // 16 is the length of "Content-Length: ". Without that header find gives npos, which is
        // not below headerEnd, so no body is awaited.
        const size_t length = data.find("Content-Length: ");
        wanted = length < headerEnd ? std::strtoul(data.c_str() + length + 16, nullptr, 10) : 0;
      }
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) break;
    }
    THttpRequest request;
    if (headerEnd != std::string::npos) {
      const size_t space = data.find(' ');
      request.method = data.substr(0, space);
      // For "GET /q HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters are taken:
      // "/q".
      request.target = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
      request.headers = data.substr(0, headerEnd);
      request.body = data.substr(headerEnd + 4);
    }
    std::string reply;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      // Recorded before the reply goes out, so a client that has its answer finds its request in
      // Requests().
      mRequests.push_back(request);
      reply = mReply;
    }
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(client);
  }

  int mSocket = -1;
  int mPort = 0;
  std::mutex mMutex;
  std::string mReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
  std::vector<THttpRequest> mRequests;
};

}  // namespace qmtest
