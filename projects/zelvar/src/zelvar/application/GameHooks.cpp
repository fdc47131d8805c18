// The game's side of the application object: its screens and statics, and the factory the host
// calls to make the application.
#include "gamelib/GameLib.h"
#include "zelvar/application/Game.h"

namespace zelvar {

void installGameHooks() {
  tqm::gamelib::GameLib::s_gameHooks = {
      .newGame = [] { return DPtr<tqm::gamelib::GameScreen>(new Game()); },
      .initGameStatics = &initGameStatics,
      .releaseGameStatics = &releaseGameStatics,
      // The language choice and the start message come with the menus.
      .newLanguageScreen = nullptr,
      .newStartMessageScreen = nullptr,
  };
}

}  // namespace zelvar

namespace tqm::microedition::midlet {

DPtr<DMIDlet> createMIDlet() {
  zelvar::installGameHooks();
  return new gamelib::GameLib();
}

}  // namespace tqm::microedition::midlet
