/*
 * Looks up copied ids and field descriptions, and keeps field names unique as a list is built.
 */
#include "engine/core/fields.h"

#include "engine/core/log.h"

namespace eng {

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

// The first declaration wins: a derived describe that lists its base's fields first cannot change
// a base field's default by adding the same name again.
void FieldList::push(FieldInfo info) {
    if (find(info.name)) {
        log::warning("core", "field '" + info.name + "' is declared twice; the second declaration is ignored");
        return;
    }
    fields_.push_back(std::move(info));
}

}  // namespace eng
