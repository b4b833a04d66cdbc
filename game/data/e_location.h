#pragma once

namespace rv {

// Where a relic lies: selects the look and sound of its Discovery and Dig stages.
enum class ELocation : int {
    Desert = 0,
    Snowfield = 1,
    Unknown = 268435455,
};

}  // namespace rv
