/*
 * Loads libcurl at run time and fills a table with its functions. CurlLibrary::get runs open once
 * and hands out the table only if every step worked; after a failure it returns null for the rest
 * of the run, without a second try.
 */
#include "game/services/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/log.h"

namespace rv {

namespace {

// The name the library is installed under; fixed here, never taken from outside.
constexpr const char* kLibraryFile = "libcurl.so.4";

// F is deduced from the slot, so the cast trusts the signature declared in CurlLibrary; it must
// match the library's.
template <typename F>
bool bind(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

bool open(CurlLibrary& lib) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        eng::log::warning("http", std::string("no web requests: cannot open ") + kLibraryFile + ": " + (why ? why : "unknown"));
        return false;
    }
    const bool bound = bind(handle, "curl_global_init", lib.global_init) && bind(handle, "curl_multi_init", lib.multi_init) &&
                       bind(handle, "curl_multi_cleanup", lib.multi_cleanup) &&
                       bind(handle, "curl_multi_add_handle", lib.multi_add_handle) &&
                       bind(handle, "curl_multi_remove_handle", lib.multi_remove_handle) &&
                       bind(handle, "curl_multi_perform", lib.multi_perform) &&
                       bind(handle, "curl_multi_info_read", lib.multi_info_read) && bind(handle, "curl_easy_init", lib.easy_init) &&
                       bind(handle, "curl_easy_cleanup", lib.easy_cleanup) && bind(handle, "curl_easy_setopt", lib.easy_setopt) &&
                       bind(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                       bind(handle, "curl_easy_strerror", lib.easy_strerror);
    // The order matters: global_init is called only once all slots are bound, since it could be
    // null otherwise.
    if (!bound || lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        eng::log::warning("http", std::string("no web requests: ") + kLibraryFile + " is not usable");
        dlclose(handle);
        return false;
    }
    return true;  // stays open for the rest of the run
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary library;
    static bool usable = false;
    static std::once_flag once;
    // Threads that arrive during the first call wait here, so they read usable only after it is
    // settled.
    std::call_once(once, [] { usable = open(library); });
    return usable ? &library : nullptr;
}

}  // namespace rv
