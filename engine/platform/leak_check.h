#pragma once
// Under the leak checker only: SDL unloads the video and audio drivers'
// libraries when it closes them, and what they keep would then be reported
// from unnamed modules that no suppression (tools/lsan.supp) can match.
// Called right after SDL has loaded such libraries, this keeps every library
// loaded, so their memory stays reachable and named. Does nothing otherwise.
namespace eng {

void keepLibrariesLoadedForLeakChecks();

}  // namespace eng
