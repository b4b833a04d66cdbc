#pragma once
// Web requests that never hold up a frame: transfers run inside libcurl's
// multi interface (the library is opened on a worker with the first request,
// see curl_library.h), which the world polls once per frame (after the updates);
// a finished request hands its answer to its callback there, on the game
// thread. Every request is bounded: connect and total time-outs, a cap on
// the bytes taken, http and https only (redirects included).
//
//     HttpClient* http = HttpClient::of(world());
//     _request = http->Get(url, limits, Function<const HttpResponse&>(this, &Me::OnAnswer));
//     ...
//     http->Cancel(_request);  // the callback will not run
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world_system.h"
#include "game/framework/function.h"
#include "game/services/service_settings.h"

namespace eng {
class World;
}

namespace rv {

struct CurlLibrary;

struct HttpResponse {
    bool ok = false;       // a 2xx answer, received whole
    long status = 0;       // the HTTP status; 0 when none arrived
    std::string body;      // the answer's bytes (at most the limit)
    std::string error;     // why it failed, for the log
};

class HttpClient : public eng::WorldSystem {
public:
    using RequestId = std::uint64_t;  // 0 is none

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. The callback runs in a later poll, also when the request
    // is refused at once (an address that is not http(s), say).
    RequestId Get(const std::string& url, const HttpLimits& limits, Function<const HttpResponse&> done);
    // The request ends now and its callback never runs. Unknown ids are ignored.
    void Cancel(RequestId id);
    std::size_t InFlight() const { return _waiting.size() + _transfers.size() + _finished.size(); }
    std::size_t Started() const { return _started; }

    void Poll();
    void onAfterUpdate() override { Poll(); }

    static HttpClient* of(const eng::World& world);

private:
    struct Transfer;
    struct Finished {
        RequestId id;
        Function<const HttpResponse&> done;
        HttpResponse response;
    };
    void Finish(std::unique_ptr<Transfer> transfer, int curlCode);
    void Refuse(std::unique_ptr<Transfer> transfer, std::string why);
    void Launch(std::unique_ptr<Transfer> transfer);
    void StartWaiting();  // once the library is open: the requests made before

    std::future<const CurlLibrary*> _opening;  // the library, opened on a worker with the first request
    const CurlLibrary* _curl = nullptr;
    void* _multi = nullptr;  // CURLM; made once the library is open
    std::vector<std::unique_ptr<Transfer>> _waiting;  // made before it was
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    std::vector<Finished> _finished;  // answered, callbacks still to run
    RequestId _nextId = 1;
    std::size_t _started = 0;
};

}  // namespace rv
