// The web client opens the web library only for the first request, on a
// worker, so no frame waits for it; requests made meanwhile start once it is
// open, and one cancelled meanwhile never calls back.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <optional>
#include <thread>

#include "game/services/http_client.h"
#include "tests/services/test_server.h"

namespace {

using rv::HttpClient;
using rv::HttpResponse;

bool webLibraryLoaded() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(HttpClient, OpensTheWebLibraryWithTheFirstRequestAndStartsWhatWasAskedMeanwhile) {
    if (webLibraryLoaded()) GTEST_SKIP() << "an earlier test in this process opened the library";
    rv::test::TestServer server;
    server.Serve("/list", {200, "application/json", "{\"apps\":[]}"});
    HttpClient http;
    EXPECT_FALSE(webLibraryLoaded()) << "a client that has made no request has not opened it";

    std::optional<HttpResponse> answer;
    int cancelledCalls = 0;
    http.Get(server.Base() + "list", {}, rv::Function<const HttpResponse&>::Of([&](const HttpResponse& r) { answer = r; }));
    const auto cancelled = http.Get(server.Base() + "list", {},
                                    rv::Function<const HttpResponse&>::Of([&](const HttpResponse&) { ++cancelledCalls; }));
    EXPECT_EQ(http.InFlight(), 2u);
    http.Cancel(cancelled);
    EXPECT_EQ(http.InFlight(), 1u);
    for (int i = 0; i < 500 && http.InFlight() > 0; ++i) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->body, "{\"apps\":[]}");
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(server.RequestCount("/list"), 1u);
    EXPECT_TRUE(webLibraryLoaded());
}

}  // namespace
