// Touch scripts: any text parses to a script or to an error naming a line.
#include "engine/app/input_script.h"
#include "fuzz_support.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)eng::parseInputScript(fuzz::asText(data, size));
    return 0;
}
