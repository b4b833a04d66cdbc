#pragma once
// Whether an object of some dynamic type is a T. Scene walks and system
// lookups ask this of every component or system they pass, and a failed
// dynamic_cast walks the type's whole base chain comparing names; the answer
// depends on the two types alone, so it is worked out once per pair.
#include <typeinfo>

namespace eng::detail {

// `cast` answers for `object` (whose dynamic type is `type`) the first time
// the pair is asked, and whenever the remembered answer was pushed out.
bool rememberedIsA(const std::type_info& type, const std::type_info& target, bool (*cast)(const void*),
                   const void* object);

template <class T, class Base>
bool isA(const Base& object) {
    return rememberedIsA(typeid(object), typeid(T), [](const void* x) {
        return dynamic_cast<const T*>(static_cast<const Base*>(x)) != nullptr;
    }, &object);
}

}  // namespace eng::detail
