/*
 * Turns the save content into text by walking users and their records by index and appending one
 * line per value. The order is fixed and the lines below the first name their user, so two dumps
 * can be compared line by line.
 */
#include "game/data/save_dump.h"

#include "engine/io/float_text.h"

namespace rv {
namespace {

std::string floatWithBits(float value) { return eng::formatFloat(value) + " (" + eng::floatBitsHex(value) + ")"; }

}  // namespace

std::string DumpSaveContent(const UserSerializedData& content) {
    std::string out = "users " + std::to_string(content.GetUserCount()) + "\n";
    for (int u = 0; u < content.GetUserCount(); ++u) {
        // GetUser() returns null only outside the range that the loop keeps to.
        const User& user = *content.GetUser(u);
        const std::string userPrefix = "user " + std::to_string(u) + " ";
        out += userPrefix + "records " + std::to_string(user.List().size()) + "\n";
        for (std::size_t r = 0; r < user.List().size(); ++r) {
            const User::Data& record = user.List()[r];
            const std::string prefix = userPrefix + "record " + std::to_string(r) + " ";
            out += prefix + "id " + std::to_string(record.Id()) + "\n";
            if (const auto& position = record.Position()) {
                out += prefix + "position.x " + floatWithBits(position->x) + "\n";
                out += prefix + "position.y " + floatWithBits(position->y) + "\n";
                out += prefix + "position.z " + floatWithBits(position->z) + "\n";
            } else {
                out += prefix + "position nil\n";
            }
            out += prefix + "duration " + floatWithBits(record.Duration()) + "\n";
        }
        // Prints the stored field, so a user without records can show -1 where
        // GetRoadmapCarPosition() answers 0.
        out += userPrefix + "last " + floatWithBits(user.RoadmapCarLastPosition()) + "\n";
    }
    return out;
}

}  // namespace rv
