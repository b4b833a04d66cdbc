#pragma once
// A canonical, line-per-value text of the save content, for support staff and
// for comparing saves: every float is shown with its bit pattern.
//
//   users 1
//   user 0 records 1
//   user 0 record 0 id 3
//   user 0 record 0 position nil            (or position.x / .y / .z lines)
//   user 0 record 0 duration 12.5 (0x41480000)
//   user 0 last 12.5 (0x41480000)
#include <string>

#include "game/data/user_serialized_data.h"

namespace rv {

std::string DumpSaveContent(const UserSerializedData& content);

}  // namespace rv
