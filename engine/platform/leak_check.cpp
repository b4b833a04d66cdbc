/*
 * Pins the libraries loaded at the time of the call, in address sanitizer builds only, so that a
 * later dlclose leaves them mapped.
 */
#include "engine/platform/leak_check.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RV_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RV_LEAK_CHECKED 1
#endif

#ifdef RV_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#endif

namespace eng {

void keepLibrariesLoadedForLeakChecks() {
#ifdef RV_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // Entries with an empty name are skipped. RTLD_NOLOAD loads nothing new; it lets
            // RTLD_NODELETE mark a library that is already there.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace eng
