// Size rules between a pack's frames and the layout constants of its family.
#pragma once

#include <string>

#include "art/Family.h"
#include "art/PackRules.h"

namespace datagen::art {

void checkGameGeometry(const std::string& entry, const FrameMap& frames, const Family& family, Report& report);
void checkMenuGeometry(const std::string& entry, const FrameMap& frames, const Family& family, Report& report);
void checkPanelGeometry(const std::string& entry, const FrameMap& frames, const Family& family, Report& report);
void checkProgressGeometry(const std::string& entry, const FrameMap& frames, const Family& family, Report& report);
// Every frame of a set has the size of its frame 0 (strips are built at frame 0's size).
void checkBackGeometry(const std::string& entry, const FrameMap& frames, Report& report);

}  // namespace datagen::art
