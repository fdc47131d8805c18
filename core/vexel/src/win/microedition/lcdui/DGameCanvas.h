#pragma once
// The canvas applications derive their own from.
#include "win/microedition/lcdui/DCanvas.h"

namespace tqm::microedition::lcdui {

class DGameCanvas : public DCanvas {};

}  // namespace tqm::microedition::lcdui
