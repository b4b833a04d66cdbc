#pragma once
// A component that carries one authored translation array and enters it into
// the translation tables when its object is created (see translation_records.h
// for the layout).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace rv {

class LocalizationBundle : public eng::Component {
public:
    static constexpr std::string_view typeName = "LocalizationBundle";
    static void describe(eng::FieldList& f);

    std::vector<std::string> _translations;
    std::span<const std::string> Records() const { return _translations; }

protected:
    void awake() override;
};

}  // namespace rv
