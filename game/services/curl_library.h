#pragma once
// The web library, opened the first time a request is made rather than at
// start: most runs (and every offline one) make none, and loading it with
// everything it depends on costs several megabytes of memory and part of the
// start-up. Null when the library is not installed (logged once): requests
// then fail with a reason and the game plays on offline.
#include <curl/curl.h>

namespace rv {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;

    // Opens and initialises the library once per process (thread-safe).
    static const CurlLibrary* get();
};

}  // namespace rv
