/*
 * Turns failed checks into log errors and traces into log warnings, all under the "assert" tag;
 * control returns to the caller either way.
 */
#include "game/framework/assertion.h"

#include <string>

#include "engine/core/log.h"

namespace rv {

void Assert::Check(bool comparison, std::string_view message, std::string_view context) {
    if (comparison) return;
    if (context.empty()) {
        eng::log::error("assert", message);
    } else {
        eng::log::error("assert", std::string(message) + " (" + std::string(context) + ")");
    }
}

void Assert::Trace(std::string_view message) {
    eng::log::warning("assert", message);
}

}  // namespace rv
