/*
 * Runs GET requests through libcurl's multi interface, one step per poll. A request made before
 * the library is open waits in _waiting, is in _transfers while curl works on it and ends in
 * _finished, from where Poll runs its callback; a refused one goes to _finished directly. Get
 * itself runs no callback, so the caller has the id before the answer. The lists have no lock:
 * Get, Cancel and Poll must be called on one thread, and just the opening of the library happens
 * on a worker.
 */
#include "game/services/http_client.h"

#include <chrono>
#include <utility>

#include "engine/app/device_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/curl_library.h"

namespace rv {

// The state of one request. Launch gives curl raw pointers to this object and to its error buffer,
// so it is held by unique_ptr and must stay at one address until its easy handle is cleaned up.
struct HttpClient::Transfer {
    const CurlLibrary* curl = nullptr;
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    HttpLimits limits;
    std::string body;
    bool tooLarge = false;
    Function<const HttpResponse&> done;
    char errorText[CURL_ERROR_SIZE] = {};

    // This body runs before the members are destroyed, so the error buffer still exists during the
    // cleanup. The handle must have left the multi handle by then.
    ~Transfer() {
        if (easy) curl->easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Tested before the append, so body never passes the cap: with maxBytes 1000 and 900 bytes
        // held, a chunk of 200 is refused whole, while one of 100 still fits.
        if (self->body.size() + bytes > self->limits.maxBytes) {
            self->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

// Defined here because the header only declares Transfer, and destroying the unique_ptr members
// needs the whole type.
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The order matters to libcurl: the easy handles leave the multi handle, clear() then cleans
    // them up, and the multi handle goes last. Callbacks still outstanding are dropped without
    // running.
    for (auto& [id, transfer] : _transfers) _curl->multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    _transfers.clear();
    if (_multi) _curl->multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient* HttpClient::of(const eng::World& world) { return world.system<HttpClient>(); }

HttpClient::RequestId HttpClient::Get(const std::string& url, const HttpLimits& limits,
                                      Function<const HttpResponse&> done) {
    const RequestId id = _nextId++;
    // Counts refused requests too.
    ++_started;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = url;
    transfer->limits = limits;
    transfer->done = std::move(done);
    if (!eng::isWebLink(url)) {
        Refuse(std::move(transfer), "not a web address");
    } else if (_multi) {
        Launch(std::move(transfer));
    } else {
        // The library opens on a worker (it takes milliseconds); the request
        // starts in the first poll after it has.
        if (!_opening.valid()) _opening = std::async(std::launch::async, [] { return CurlLibrary::get(); });
        _waiting.push_back(std::move(transfer));
    }
    return id;
}

void HttpClient::Refuse(std::unique_ptr<Transfer> transfer, std::string why) {
    HttpResponse response;
    response.error = std::move(why);
    _finished.push_back({transfer->id, std::move(transfer->done), std::move(response)});
}

void HttpClient::StartWaiting() {
    // The zero wait only asks whether the worker is done, so the frame goes on when it is not.
    if (_multi || !_opening.valid() || _opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid. If no multi handle comes of it, the waiting requests are
    // refused and the next Get tries to open the library again.
    _curl = _opening.get();
    if (_curl) _multi = _curl->multi_init();
    for (auto& transfer : std::exchange(_waiting, {})) {
        if (_multi) Launch(std::move(transfer));
        else Refuse(std::move(transfer), "no transfer could be made");
    }
}

void HttpClient::Launch(std::unique_ptr<Transfer> transfer) {
    CURL* easy = _curl->easy_init();
    if (easy == nullptr) return Refuse(std::move(transfer), "no transfer could be made");
    transfer->curl = _curl;
    transfer->easy = easy;
    const HttpLimits& limits = transfer->limits;
    _curl->easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    _curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    _curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    _curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    _curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    _curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    _curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Ends a transfer whose announced size is over the cap; Write applies the same cap to the
    // bytes that really arrive.
    _curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    _curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    _curl->easy_setopt(easy, CURLOPT_USERAGENT, "RelicVale");
    _curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    _curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    _curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets Poll get from the easy handle in a curl message back to this transfer.
    _curl->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (_curl->multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) return Refuse(std::move(transfer), "the transfer could not start");
    const RequestId id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
}

void HttpClient::Cancel(RequestId id) {
    if (id == 0) return;
    // An id is in at most one of the three lists, so the search ends at the first hit. A request
    // whose callback is already running is in none of them, and cancelling it does nothing.
    if (std::erase_if(_waiting, [id](const std::unique_ptr<Transfer>& t) { return t->id == id; }) > 0) return;
    if (auto found = _transfers.find(id); found != _transfers.end()) {
        _curl->multi_remove_handle(static_cast<CURLM*>(_multi), found->second->easy);
        _transfers.erase(found);
        return;
    }
    std::erase_if(_finished, [id](const Finished& f) { return f.id == id; });
}

void HttpClient::Poll() {
    StartWaiting();
    auto* multi = static_cast<CURLM*>(_multi);
    if (multi != nullptr && !_transfers.empty()) {
        int running = 0;
        _curl->multi_perform(multi, &running);  // never waits
        int left = 0;
        while (CURLMsg* message = _curl->multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            _curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now, because libcurl does not keep the message's data valid past
            // multi_remove_handle.
            const CURLcode code = message->data.result;
            _curl->multi_remove_handle(multi, message->easy_handle);
            if (raw == nullptr) continue;
            auto found = _transfers.find(raw->id);
            if (found == _transfers.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            _transfers.erase(found);
            Finish(std::move(transfer), code);
        }
    }
    // Callbacks run last and one at a time: each may start or cancel requests.
    while (!_finished.empty()) {
        // Taken out of the list before the call, since the callback may change _finished through
        // Get or Cancel.
        Finished next = std::move(_finished.front());
        _finished.erase(_finished.begin());
        next.done(next.response);
    }
}

void HttpClient::Finish(std::unique_ptr<Transfer> transfer, int curlCode) {
    HttpResponse response;
    // Read before the outcome is judged, so a failure keeps its status: a 404 gives status 404, ok
    // false and an empty body.
    _curl->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested first, because a chunk refused in Write makes curl report a write error, which would
    // hide the real reason.
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the answer is larger than " + std::to_string(transfer->limits.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = transfer->errorText[0] ? transfer->errorText : _curl->easy_strerror(code);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "the server answered " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(transfer->body);
    }
    _finished.push_back({transfer->id, std::move(transfer->done), std::move(response)});
}

}  // namespace rv
