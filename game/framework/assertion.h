#pragma once
// Checks that report through the log and never stop the game.
#include <string_view>

namespace rv {

class Assert {
public:
    // Logs `message` as an error, naming `context` when given, if `comparison` is false.
    static void Check(bool comparison, std::string_view message, std::string_view context = {});
    static void Trace(std::string_view message);
};

}  // namespace rv
