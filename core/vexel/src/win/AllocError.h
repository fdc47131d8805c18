#pragma once
// What an allocation failure throws: the one exception of the system that is not a
// DExceptionBase, so only a catch-all takes it.
#include <exception>

namespace tqm::host {

class alloc_error : public std::exception {};

// The new-handler that turns every failed allocation into an alloc_error.
[[noreturn]] void onOutOfMemory();

}  // namespace tqm::host
