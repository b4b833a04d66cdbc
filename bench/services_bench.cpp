// What the network costs a frame: polling web requests that are in flight,
// and reading the largest list the game accepts (it is read in one frame).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game/services/game_information_data.h"
#include "game/services/http_client.h"
#include "game/services/service_settings.h"

namespace {

// Accepts connections on 127.0.0.1 and never answers them.
class SilentServer {
public:
    // The address is zeroed, so its port is 0 and the system picks a free one; getsockname then
    // reads back which. The thread starts last, when the socket and port are already set.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 256);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                // The wait ends after 20 ms at the latest, so the stop flag is noticed soon even
                // when nobody connects. Accepted sockets are kept open, since closing one would
                // end its request.
                pollfd waiting{fd_, POLLIN, 0};
                if (::poll(&waiting, 1, 20) > 0) clients_.push_back(::accept(fd_, nullptr, nullptr));
            }
        });
    }
    // The thread must be joined before the clients are closed, because it adds to that list
    // without a lock.
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        for (int client : clients_) ::close(client);
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/list"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> clients_;
    std::thread thread_;
};

void BM_Services_PollWithRequestsInFlight(benchmark::State& state) {
    // Declared before the client, so it is destroyed after it and outlasts the requests.
    SilentServer server;
    rv::HttpClient http;
    rv::HttpLimits limits;
    // Ten minutes, so that requests do not time out while polling is measured.
    limits.totalTimeoutMs = 600000;
    for (int i = 0; i < state.range(0); ++i) http.Get(server.Url(), limits, nullptr);
    for (int i = 0; i < 50; ++i) http.Poll();  // connected and waiting
    for (auto _ : state) http.Poll();
    state.counters["in_flight"] = static_cast<double>(http.InFlight());
}
BENCHMARK(BM_Services_PollWithRequestsInFlight)->Arg(1)->Arg(61);

void BM_Services_ReadLargestList(benchmark::State& state) {
    // The most the list request accepts, in entries.
    const std::size_t largest = rv::ServiceSettings{}.listLimits.maxBytes;
    std::string list = "[";
    // An entry takes roughly 135 bytes and none is begun within 200 bytes of the limit, so the
    // last one and the closing bracket still fit.
    for (int i = 0; list.size() < largest - 200; ++i)
        list += std::string(i ? "," : "") + R"({"icon": "icons/app)" + std::to_string(i) +
                R"(.png", "title": "An app", "subtitle": "Something to do", "url": "https://store.example/app", "button": "Get"})";
    list += "]";
    for (auto _ : state) benchmark::DoNotOptimize(rv::ReadGameInformationArray(list));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_Services_ReadLargestList)->Unit(benchmark::kMillisecond);

}  // namespace
