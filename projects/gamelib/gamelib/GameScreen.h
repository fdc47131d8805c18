#pragma once
// The full-screen state object: the application holds one current screen, loads it once,
// ticks it every fixed step, paints it on every repaint and interrupts it when paused. The
// game application derives its screens from this class and supplies them through
// GameLib::s_gameHooks; the statics below belong to the game, but this library reads or writes
// them, so they live here and the game names them through its own class.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/util/DRandom.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"

namespace tqm::gamelib {

using lang::DintArray;
using lang::DObjectArrayOf;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DGraphics;

class GameImage;

class GameScreen : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GameScreen)

  // Once, right after the screen becomes current.
  virtual void load() = 0;
  // Drops what the screen holds; before it is replaced and at exit.
  virtual void release() = 0;
  virtual void paint(DPtr<DGraphics> graphics) = 0;
  // One fixed step.
  virtual void tick() = 0;
  // The application was paused or the canvas hidden.
  virtual void interrupt() = 0;

  // Forgets pending input: the key code, the key ring and the action flags, except the volume
  // keys, pointerPressed and debugJump, which are held or pending beyond a screen change.
  static void clearInput();

  // Sounds and particles; made by start-up, seedable by tests.
  static inline DPtr<util::DRandom> s_random;
  // sin and tan of 0..90 degrees in 16.16 (fixedpoint.h); null until the game's statics exist.
  static inline DPtr<DintArray> s_sinTable;
  static inline DPtr<DintArray> s_tanTable;
  // Left and right soft-key frames of the menu image set; null while that set is released.
  static inline DPtr<DObjectArrayOf<GameImage>> s_softKeyImages;
  static inline DPtr<DString> s_strEnterName;
  static inline int32_t s_appState = 0;
  static inline int32_t s_gameState = 0;
  // Set on every key press and pointer release; play reads and clears it.
  static inline bool s_paddleInput = false;
  static inline int32_t s_paddleShift = 0;
  // Options of "/dat/options.dat".
  static inline bool s_noAboutUrl = false;
  static inline bool s_appExitButton = false;
};

}  // namespace tqm::gamelib
