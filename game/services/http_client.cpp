#include "game/services/http_client.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/app/device_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace rv {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    Function<const HttpResponse&> done;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (self->body.size() + bytes > self->maxBytes) {
            self->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient() {
    InitCurlOnce();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : _transfers) curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    _transfers.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient* HttpClient::of(const eng::World& world) { return world.system<HttpClient>(); }

HttpClient::RequestId HttpClient::Get(const std::string& url, const HttpLimits& limits,
                                      Function<const HttpResponse&> done) {
    const RequestId id = _nextId++;
    ++_started;
    auto refuse = [&](std::string why) {
        HttpResponse response;
        response.error = std::move(why);
        _finished.push_back({id, std::move(done), std::move(response)});
        return id;
    };
    if (!eng::isWebLink(url)) return refuse("not a web address");
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->url = url;
    transfer->maxBytes = limits.maxBytes;
    transfer->done = std::move(done);
    CURL* easy = curl_easy_init();
    if (easy == nullptr || _multi == nullptr) return refuse("no transfer could be made");
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "RelicVale");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) return refuse("the transfer could not start");
    _transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Cancel(RequestId id) {
    if (id == 0) return;
    if (auto found = _transfers.find(id); found != _transfers.end()) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), found->second->easy);
        _transfers.erase(found);
        return;
    }
    std::erase_if(_finished, [id](const Finished& f) { return f.id == id; });
}

void HttpClient::Poll() {
    auto* multi = static_cast<CURLM*>(_multi);
    if (multi != nullptr && !_transfers.empty()) {
        int running = 0;
        curl_multi_perform(multi, &running);  // never waits
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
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
        Finished next = std::move(_finished.front());
        _finished.erase(_finished.begin());
        next.done(next.response);
    }
}

void HttpClient::Finish(std::unique_ptr<Transfer> transfer, int curlCode) {
    HttpResponse response;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
    const auto code = static_cast<CURLcode>(curlCode);
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "the answer is larger than " + std::to_string(transfer->maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(code);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "the server answered " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(transfer->body);
    }
    _finished.push_back({transfer->id, std::move(transfer->done), std::move(response)});
}

}  // namespace rv
