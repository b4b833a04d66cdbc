#pragma once
// Which store SDK the game talks to, and its answer to "may the game quit?".
namespace rv {

enum class ESDK { HMSSDK = 0, UCGAMESDK = 1, NONE = 2, Unknown = 268435455 };

enum class ECheckExitResult { EXIT = 0, CANCELED = 1, Unknown = 268435455 };

}  // namespace rv
