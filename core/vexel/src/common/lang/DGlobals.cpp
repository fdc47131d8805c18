#include "common/lang/DGlobals.h"

#include <cstdlib>
#include <vector>

namespace tqm::lang {

namespace {

struct Registration {
  GlobalRelease release;
  void* slot;
};

// Never destroyed: globals may register and release during static destruction.
std::vector<Registration>& registrations() {
  static auto* list = new std::vector<Registration>();
  return *list;
}

}  // namespace

void registerGlobalRelease(GlobalRelease release, void* slot) {
  static const bool atExitRegistered = (std::atexit(releaseGlobals), true);
  (void)atExitRegistered;
  registrations().push_back({release, slot});
}

void releaseGlobals() {
  // By index: a release may register a new global, which grows the list.
  for (size_t i = registrations().size(); i > 0; --i) {
    Registration entry = registrations()[i - 1];
    entry.release(entry.slot);
  }
}

}  // namespace tqm::lang
