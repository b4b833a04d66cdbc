// Particle descriptions: any text gives a description or none.
#include "engine/particles/particle_desc_reader.h"
#include "fuzz_support.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)eng::parseParticleDesc(fuzz::asText(data, size), "fuzz");
    return 0;
}
