#pragma once
// What the sound manager knows of one sound of its list.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DString.h"

namespace tqm::gamelib {

class PlayerInfo : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(PlayerInfo)

  PlayerInfo(int32_t type, int32_t group) : type(type), group(group) {}

  const int32_t type;   // the category that stop, pause, resume and isPlaying select by
  const int32_t group;  // the other selector, and the set playRandom draws from
  lang::DPtr<lang::DString> fileName;  // null when the data has no file for the sound
  int64_t lastStart = 0;               // tick count of the last successful play; 0: never
  int32_t size = 0;                    // bytes counted against the cache budget
};

}  // namespace tqm::gamelib
