#include "engine/platform/heap_arenas.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has the setting

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void shareOneHeapAcrossThreads() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace eng
