#pragma once
#include <memory>

#include "backend.h"

namespace platform {

std::unique_ptr<Backend> makeHeadlessBackend();
// Null when SDL cannot start its video.
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace platform
