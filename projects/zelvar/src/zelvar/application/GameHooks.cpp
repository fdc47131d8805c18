// The game's side of the application object: its screens and statics. The game's program makes
// the application (createMIDlet) after installing them.
#include "gamelib/GameLib.h"
#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/GameParts.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameScreen;

// The menu side's statics go with the game's.
void releaseAllStatics() {
  releaseGameStatics();
  releaseMenuScreenStatics();
  releasePageStatics();
}

template <class Screen>
DPtr<GameScreen> newScreen() {
  return DPtr<GameScreen>(new Screen());
}

}  // namespace

void installGameHooks() {
  connectGameParts();
  tqm::gamelib::GameLib::s_gameHooks = {
      .newGame = &newScreen<Game>,
      .initGameStatics = &initGameStatics,
      .releaseGameStatics = &releaseAllStatics,
      .newLanguageScreen = &newScreen<LangMenu>,
      .newStartMessageScreen = &newScreen<StartMessageMenu>,
  };
}

}  // namespace zelvar
