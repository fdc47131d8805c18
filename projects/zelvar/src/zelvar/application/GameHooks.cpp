// The game's side of the application object: its screens and statics. The game's program makes
// the application (createMIDlet) after installing them.
#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "gamelib/GameLib.h"
#include "zelvar/application/Game.h"

namespace zelvar {

void installGameHooks() {
  tqm::gamelib::GameLib::s_gameHooks = {
      .newGame = [] { return DPtr<tqm::gamelib::GameScreen>(new Game()); },
      .initGameStatics = &initGameStatics,
      .releaseGameStatics = &releaseGameStatics,
      .newLanguageScreen = [] { return DPtr<tqm::gamelib::GameScreen>(new LangMenu()); },
      .newStartMessageScreen =
          [] { return DPtr<tqm::gamelib::GameScreen>(new StartMessageMenu()); },
  };
}

}  // namespace zelvar
