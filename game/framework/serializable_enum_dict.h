#pragma once
// A table keyed by an enumeration that content authors as a list of pairs.
#include <map>
#include <span>

namespace rv {

template <class EnumType, class ValueType>
struct IDictPair {
    EnumType Key{};
    ValueType Val{};
};

template <class EnumType, class ValueType>
class SerializableEnumDict {
public:
    using Pair = IDictPair<EnumType, ValueType>;

    // Enters every pair; a later pair with the same key replaces an earlier one.
    void FillDict(std::span<const Pair> pairs) {
        for (const Pair& pair : pairs) _dict[pair.Key] = pair.Val;
    }

    const std::map<EnumType, ValueType>& Dict() const { return _dict; }
    std::map<EnumType, ValueType>& Dict() { return _dict; }

private:
    std::map<EnumType, ValueType> _dict;
};

}  // namespace rv
