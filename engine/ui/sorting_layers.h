#pragma once
// The ordered list of named sorting layers: a later layer draws on top of an
// earlier one. One per world, shared by the renderer and the pointer ray
// caster; without it every layer name sorts as the first layer.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace eng {

class SortingLayers : public WorldSystem {
public:
    SortingLayers() = default;
    explicit SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {}

    const std::vector<std::string>& names() const { return names_; }
    void setNames(std::vector<std::string> names) { names_ = std::move(names); }

    // Position of the layer in the list; an unknown name sorts as layer 0
    // (with a warning, once per name, so a typo in content shows up).
    int indexOf(std::string_view name) const;

private:
    std::vector<std::string> names_{"Default"};
    mutable std::vector<std::string> warned_;
};

}  // namespace eng
