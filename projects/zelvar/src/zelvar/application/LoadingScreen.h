#pragma once
// The screen shown while the game loads: the back picture, the platform and header pictures and
// the version text.
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace zelvar {

void paintLoadingScreen(const tqm::lang::DPtr<tqm::microedition::lcdui::DGraphics>& g);

}  // namespace zelvar
