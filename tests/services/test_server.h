#pragma once
// A small web server for the services' tests, on 127.0.0.1 with a port the
// system picks. It serves fixed answers by path and misbehaves on request:
// it can trickle an answer one byte a second, close in the middle of the
// body, or stream far more than it announced. Started by the test, stopped
// (and every connection closed) when it goes out of scope.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rv::test {

struct Answer {
    enum class Way {
        Whole,          // status, headers and body at once
        Trickle,        // the announced body one byte a second
        CloseMidBody,   // announces the body, sends half of it, closes
        Endless,        // no length announced; streams until the client gives up
    };
    int status = 200;
    std::string contentType = "application/json";
    std::string body{};
    Way way = Way::Whole;
    std::string location{};  // sent as a Location header when set
    std::size_t length = 0;  // when set: announced and sent as that many filler bytes instead of the body
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:PORT/"
    std::string Base() const;

    void Serve(const std::string& path, Answer answer);
    // Paths asked for so far, in order (unknown paths get 404).
    std::vector<std::string> Requests() const;
    std::size_t RequestCount(const std::string& path) const;

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static int ClosedPort();

private:
    void AcceptLoop();
    void Handle(int client);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    mutable std::mutex _mutex;
    std::map<std::string, Answer> _answers;
    std::vector<std::string> _requests;
    std::vector<std::thread> _connections;
    std::vector<int> _clients;
};

// PNG bytes of a picture `width` x `height` filled with one colour (0xRRGGBBAA).
std::string SolidPng(int width, int height, std::uint32_t rgba);
// A PNG whose header claims `width` x `height` pixels, with no picture data after it.
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height);
std::string ReadFileBytes(const std::string& path);

}  // namespace rv::test
