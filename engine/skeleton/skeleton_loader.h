#pragma once
// Reads skeleton files: one JSON object with "bones", "slots", "skins" and
// "animations" (see content/characters/README.md for the layout). A malformed
// file is reported in the log and yields no data; nothing half-read escapes.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

// `sourceName` names the text in log lines.
std::shared_ptr<const SkeletonData> parseSkeleton(std::string_view jsonText, std::string_view sourceName);
// Image paths of the file's attachments are relative to the file's folder.
std::shared_ptr<const SkeletonData> loadSkeleton(const std::filesystem::path& file);

}  // namespace eng
