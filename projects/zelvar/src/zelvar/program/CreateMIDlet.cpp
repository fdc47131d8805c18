// The application the host creates: the game library's application object, with the game's
// screens and statics installed.
#include "gamelib/GameLib.h"
#include "win/microedition/midlet/DMIDlet.h"
#include "zelvar/application/Game.h"

namespace tqm::microedition::midlet {

DPtr<DMIDlet> createMIDlet() {
  zelvar::installGameHooks();
  return new gamelib::GameLib();
}

}  // namespace tqm::microedition::midlet
