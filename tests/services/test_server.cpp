/*
 * Answers HTTP requests over loopback sockets from a table of prepared answers. One thread accepts
 * connections and starts a further thread for each, which reads the request head, records the
 * path, copies the matching answer and sends it in the way that answer asks for. The mutex guards
 * the answers, the recorded paths and the lists of connections, while the stop flag is polled by
 * the loops so that the destructor can join the threads. An answer has to be registered before its
 * request arrives, or the client gets a 404. The picture helpers at the end build bodies for such
 * answers.
 */
#include "tests/services/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/window.h"

namespace rv::test {

namespace {

// Returns a listening socket and writes its port to the argument, or returns -1 and leaves the
// port as it was.
int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// send may take only part of the data, so this moves on by what was accepted until nothing is
// left. False means the peer is gone or the send failed.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the whole test process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool SendAll(int fd, const std::string& text) { return SendAll(fd, text.data(), text.size()); }

std::string StatusLine(int status) {
    const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace

TestServer::TestServer() {
    _listener = Listen(_port);
    // With no listener there is no accept thread and the port stays 0.
    if (_listener >= 0) _acceptor = std::thread([this] { AcceptLoop(); });
}

TestServer::~TestServer() {
    // The order matters: once the accept thread is joined, no new connection can be added, so the
    // list of threads can be walked without the lock.
    _stopping = true;
    if (_acceptor.joinable()) _acceptor.join();
    {
        const std::lock_guard lock(_mutex);
        // Shutting down wakes a handler blocked in send. The descriptor is left for its own
        // handler to close.
        for (int client : _clients) ::shutdown(client, SHUT_RDWR);
    }
    // Joined outside the lock, because each handler takes the mutex before it ends and would
    // otherwise wait forever.
    for (std::thread& connection : _connections)
        if (connection.joinable()) connection.join();
    if (_listener >= 0) ::close(_listener);
}

std::string TestServer::Base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

void TestServer::Serve(const std::string& path, Answer answer) {
    const std::lock_guard lock(_mutex);
    _answers[path] = std::move(answer);
}

std::vector<std::string> TestServer::Requests() const {
    const std::lock_guard lock(_mutex);
    return _requests;
}

std::size_t TestServer::RequestCount(const std::string& path) const {
    const std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count(_requests.begin(), _requests.end(), path));
}

// Binds a port to learn a free number, then closes it again. Returns 0 if no socket could be
// opened.
int TestServer::ClosedPort() {
    int port = 0;
    const int fd = Listen(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void TestServer::AcceptLoop() {
    while (!_stopping) {
        pollfd waiting{_listener, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stop flag even when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Held over both additions, so the new handler cannot remove its client from the list
        // before the thread is stored.
        const std::lock_guard lock(_mutex);
        _clients.push_back(client);
        _connections.emplace_back([this, client] { Handle(client); });
    }
}

void TestServer::Handle(int client) {
    std::string request;
    std::array<char, 2048> buffer{};
    // Reads up to the blank line that ends the headers, or until 16384 bytes, a closed connection
    // or a stop. A request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && !_stopping) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        request.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // The path lies between the first two spaces: in "GET /a HTTP/1.1" they are at 3 and 6, so two
    // characters from 4 give "/a". A request without both is recorded as an empty path.
    const auto firstSpace = request.find(' ');
    const auto secondSpace = request.find(' ', firstSpace + 1);
    const std::string path = firstSpace == std::string::npos || secondSpace == std::string::npos
                                 ? std::string()
                                 : request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    Answer answer{404, "text/plain", "not here"};
    {
        const std::lock_guard lock(_mutex);
        _requests.push_back(path);
        // The answer is copied so that the lock is free during a slow send and Serve can replace
        // the entry meanwhile.
        if (auto found = _answers.find(path); found != _answers.end()) answer = found->second;
    }
    std::string head = StatusLine(answer.status) + "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
    // A set length wins over the body's own size, in the header and in what Whole sends.
    const std::size_t length = answer.length ? answer.length : answer.body.size();
    if (answer.way != Answer::Way::Endless) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "\r\n";
    if (SendAll(client, head)) {
        switch (answer.way) {
            case Answer::Way::Whole:
                if (answer.length == 0) {
                    SendAll(client, answer.body);
                    break;
                }
                // Filler goes out in blocks of 64 KiB with a shorter last one: a length of 100000
                // is sent as 65536 and then 34464 bytes.
                for (std::size_t sent = 0; sent < answer.length && !_stopping; sent += 64 * 1024)
                    if (!SendAll(client, std::string(std::min<std::size_t>(64 * 1024, answer.length - sent), 'x'))) break;
                break;
            case Answer::Way::CloseMidBody: SendAll(client, answer.body.substr(0, answer.body.size() / 2)); break;
            case Answer::Way::Trickle:
                for (char c : answer.body) {
                    if (_stopping || !SendAll(client, &c, 1)) break;
                    // Twenty naps of 50 ms make the second between bytes, and a stop is noticed
                    // within one nap.
                    for (int i = 0; i < 20 && !_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                break;
            case Answer::Way::Endless: {
                const std::string chunk(64 * 1024, 'x');
                while (!_stopping && SendAll(client, chunk)) {
                }
                break;
            }
        }
    }
    ::shutdown(client, SHUT_RDWR);
    // Removal and close share one lock. Otherwise the destructor could shut down a descriptor
    // number that the system had already given to something else.
    const std::lock_guard lock(_mutex);
    std::erase(_clients, client);
    ::close(client);
}

std::string SolidPng(int width, int height, std::uint32_t rgba) {
    eng::FramePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels.rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels.rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels.rgba[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    // The engine's writer takes a path, so the bytes pass through a temporary file; the process id
    // keeps test programs running side by side apart.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rv-solid-" + std::to_string(::getpid()) + ".png");
    eng::writePng(file, pixels);
    std::string bytes = ReadFileBytes(file.string());
    std::filesystem::remove(file);
    return bytes;
}

std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    auto crc32 = [](const std::string& data) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            crc ^= byte;
            // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the
            // polynomial is applied only when that bit is set.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The chunk's length counts only the data, 4 + 4 + 5 = 13 bytes, while its checksum also
    // covers the four letters of the type.
    const std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// A file that cannot be opened reads as an empty string.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rv::test
