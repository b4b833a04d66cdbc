#include "engine/core/fields.h"

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace eng {

namespace detail {

bool rememberedIsA(const Component& c, const std::type_info& target, bool (*cast)(const Component&)) {
    // A small direct-mapped table of (dynamic type, target type) answers. A
    // collision only costs a cast; the type_info addresses are stable for the
    // program's life, and a type with two of them just takes two entries.
    struct Answer {
        const std::type_info* type = nullptr;
        const std::type_info* target = nullptr;
        bool isA = false;
    };
    constexpr std::size_t kEntries = 512;
    thread_local std::array<Answer, kEntries> answers;
    const std::type_info* type = &typeid(c);
    const auto hash = (reinterpret_cast<std::uintptr_t>(type) >> 4) * 31 + (reinterpret_cast<std::uintptr_t>(&target) >> 4);
    Answer& slot = answers[hash % kEntries];
    if (slot.type != type || slot.target != &target) slot = {type, &target, cast(c)};
    return slot.isA;
}

}  // namespace detail

ObjectId RefRemap::map(ObjectId id) const {
    const auto it = objects_.find(id.value());
    return it == objects_.end() ? id : ObjectId::fromValue(it->second);
}

ComponentId RefRemap::map(ComponentId id) const {
    const auto it = components_.find(id.value());
    return it == components_.end() ? id : ComponentId::fromValue(it->second);
}

const FieldInfo* FieldList::find(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void FieldList::push(FieldInfo info) {
    if (find(info.name)) {
        log::warning("core", "field '" + info.name + "' is declared twice; the second declaration is ignored");
        return;
    }
    fields_.push_back(std::move(info));
}

}  // namespace eng
