#pragma once
// The boundary between the platform's "\" paths and Linux's "/" paths.
#include <string>
#include <string_view>

namespace platform::files {

// The Linux path for a platform path, each missing component matched without regard to case.
// Components that match nothing are kept as written, so that a file can still be created there.
std::string resolvePath(std::u16string_view platformPath);

// The platform form of a Linux path: "/" becomes "\".
std::u16string toPlatformPath(std::string_view linuxPath);

}  // namespace platform::files
