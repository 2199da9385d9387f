// A tiny HTTP server on 127.0.0.1 for the update check's tests: every request gets the same
// answer. It listens on a free port, serves from a thread of its own and stops with the object;
// each wait is bounded so that a broken client cannot hang a test.
#pragma once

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

namespace testing_support {

// Sends the same reply to every request and records each request line; requestLines takes the lock
// because the server thread appends to the list.
class LoopbackServer {
public:
    // Port 0 lets the system pick a free port, which getsockname reads back; if any step fails the
    // constructor returns with port_ still 0 and no thread, which callers check through port().
    LoopbackServer(int status, std::string body) : status_(status), body_(std::move(body)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve looks at stop_ at least every 50 ms, so the join waits at most one poll plus an answer
    // in progress; the listener is closed only once the thread is gone.
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // The base address with no path; the client adds its own.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requestLines() {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

private:
    void Serve() {
        // Limits the serving thread to 20 seconds even while stop_ stays false.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }
    // Reads until the blank line that ends the headers, or until at least 16384 bytes are held,
    // then answers anyway; 2 s of silence or a closed connection drops the client with no answer
    // and no record.
    void Answer(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) return;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Only the first line is kept, for example "GET /server_updata.ini HTTP/1.1".
            requests_.push_back(request.substr(0, request.find("\r\n")));
        }
        // The reason phrase is a fixed placeholder; Content-Length and Connection: close tell the
        // client where the body ends.
        const std::string head = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                                 std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
        const std::string answer = head + body_;
        for (size_t sent = 0; sent < answer.size();) {
            // MSG_NOSIGNAL keeps a client that closed early from raising SIGPIPE in the test
            // process; partial sends loop until all is sent.
            const ssize_t put = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) return;
            sent += size_t(put);
        }
    }

    int status_;
    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::string> requests_;
};

}  // namespace testing_support
