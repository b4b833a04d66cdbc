#pragma once
// Names of an enumeration whose members count up from 0 and end with
// `Unknown`, as content files write them ("FX_Digg", "SFX_BGM_Home").
#include <array>
#include <cstddef>
#include <string_view>

namespace rv {

template <class E, std::size_t N>
std::string_view EnumMemberName(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= static_cast<long long>(N)) return "Unknown";
    return names[static_cast<std::size_t>(index)];
}

// The member named so; E::Unknown for a name that is none of them.
template <class E, std::size_t N>
E EnumMemberFromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return E::Unknown;
}

}  // namespace rv
