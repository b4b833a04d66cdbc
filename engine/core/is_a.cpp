#include "engine/core/is_a.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace eng::detail {

bool rememberedIsA(const std::type_info& type, const std::type_info& target, bool (*cast)(const void*),
                   const void* object) {
    // A small direct-mapped table per thread. A collision only costs a cast;
    // type_info objects live as long as the program, and a type that has two
    // of them (one per shared library) just takes two entries.
    struct Answer {
        const std::type_info* type = nullptr;
        const std::type_info* target = nullptr;
        bool isA = false;
    };
    constexpr std::size_t kEntries = 512;
    thread_local std::array<Answer, kEntries> answers;
    const auto key = (reinterpret_cast<std::uintptr_t>(&type) >> 4) * 31 + (reinterpret_cast<std::uintptr_t>(&target) >> 4);
    Answer& slot = answers[key % kEntries];
    if (slot.type != &type || slot.target != &target) slot = {&type, &target, cast(object)};
    return slot.isA;
}

}  // namespace eng::detail
