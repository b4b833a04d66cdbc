// Skeleton descriptions: any text gives skeleton data or none.
#include "engine/skeleton/skeleton_loader.h"
#include "fuzz_support.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)eng::parseSkeleton(fuzz::asText(data, size), "fuzz");
    return 0;
}
