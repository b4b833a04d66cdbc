/*
 * Gives each thread its own zeroed table, whose null entries never match.
 */
#include "engine/core/is_a.h"

namespace eng::detail {

thread_local std::array<IsAAnswer, kIsAAnswers> isAAnswers{};

}  // namespace eng::detail
