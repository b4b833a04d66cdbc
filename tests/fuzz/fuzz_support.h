#pragma once
// Shared set-up for the fuzz targets: the engine log is silenced (every
// malformed input is logged, and printing would dominate the run), and the
// input is viewed as text the way the loaders read files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline void silenceLog() {
    eng::log::setSink([](const eng::LogRecord&) {});
    eng::log::setMinimumLevel(eng::LogLevel::Error);
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

#define RV_FUZZ_SILENT_INIT                                          \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {             \
        fuzz::silenceLog();                                          \
        return 0;                                                    \
    }
