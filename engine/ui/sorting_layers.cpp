/*
 * Resolves a layer name to its index by linear search; a name not in the list gives 0 and is
 * remembered so that its warning is logged once.
 */
#include "engine/ui/sorting_layers.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

int SortingLayers::indexOf(std::string_view name) const {
    // If a name occurs twice, its first position counts.
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) return static_cast<int>(found - names_.begin());
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        log::warning("ui", "unknown sorting layer \"" + std::string(name) + "\"; drawn on the first layer");
    }
    return 0;
}

}  // namespace eng
