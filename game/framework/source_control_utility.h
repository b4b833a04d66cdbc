#pragma once
// Reserved for tooling around the project's version control; holds nothing yet.

namespace rv {

class SourceControlUtility {};

}  // namespace rv
