#pragma once
// Whether an object of some dynamic type is a T. Scene walks and system
// lookups ask this of every component or system they pass, and a failed
// dynamic_cast walks the type's whole base chain comparing names; the answer
// depends on the two types alone, so it is worked out once per pair and
// remembered in a small table per thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng::detail {

struct IsAAnswer {
    const std::type_info* type;
    const std::type_info* target;
    bool isA;
};

// Direct-mapped: a collision only costs a cast. type_info objects live as
// long as the program, and a type that has two of them (one per shared
// library) just takes two entries.
inline constexpr std::size_t kIsAAnswers = 512;
extern thread_local std::array<IsAAnswer, kIsAAnswers> isAAnswers;

inline IsAAnswer& isAAnswerFor(const std::type_info& type, const std::type_info& target) {
    const auto key = (reinterpret_cast<std::uintptr_t>(&type) >> 4) * 31 + (reinterpret_cast<std::uintptr_t>(&target) >> 4);
    return isAAnswers[key % kIsAAnswers];
}

template <class T, class Base>
bool isA(const Base& object) {
    if constexpr (std::is_base_of_v<T, Base>) return true;
    const std::type_info& type = typeid(object);
    IsAAnswer& slot = isAAnswerFor(type, typeid(T));
    if (slot.type != &type || slot.target != &typeid(T))
        slot = {&type, &typeid(T), dynamic_cast<const T*>(&object) != nullptr};
    return slot.isA;
}

}  // namespace eng::detail
