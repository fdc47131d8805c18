#pragma once
// The full-screen displayable: an off-screen RGB565 back buffer of the canvas's size that the
// host puts on the screen at each flush, the key and pointer operations the host calls, and
// the map from key codes to game actions.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "win/microedition/lcdui/DDisplayable.h"

namespace tqm::microedition::lcdui {

using lang::DintArray;
using lang::DObjectArray;

// Game actions 0 to 17; the application gives 5 to 17 their meaning.
namespace GameAction {
inline constexpr int32_t UP = 0;
inline constexpr int32_t DOWN = 1;
inline constexpr int32_t LEFT = 2;
inline constexpr int32_t RIGHT = 3;
inline constexpr int32_t FIRE = 4;
inline constexpr int32_t COUNT = 18;
inline constexpr int32_t NONE = -1;
}  // namespace GameAction

class DCanvas : public DDisplayable {
 public:
  // The display's size, halved under pixel doubling; key set 0 selected.
  DCanvas();
  ~DCanvas() override;

  virtual void showNotify() {}
  virtual void pointerPressed(int32_t /*x*/, int32_t /*y*/) {}
  virtual void pointerReleased(int32_t /*x*/, int32_t /*y*/) {}
  virtual void hideNotify() {}
  virtual void keyPressed(int32_t /*keyCode*/) {}
  virtual void keyReleased(int32_t /*keyCode*/) {}
  virtual void keyRepeated(int32_t /*keyCode*/) {}
  virtual void paint(DPtr<DGraphics> /*graphics*/) {}
  virtual void pointerDragged(int32_t /*x*/, int32_t /*y*/) {}
  virtual void pointerMoved(int32_t /*x*/, int32_t /*y*/) {}

  // A new size gets a new back buffer; the same size keeps it.
  void setSize(int32_t width, int32_t height);
  // The back buffer's graphics, reset; throws DNullPointerException without a back buffer.
  DPtr<DGraphics> getGraphics();
  // Puts the back buffer on the screen while this canvas is the shown one.
  void flushGraphics();
  DPtr<DImage> getBackBufferImage() const { return m_backBufferImage; }

  // The device's key remapping of the input mode, then the key operation.
  void dispatchKeyPressed(int32_t keyCode);
  void dispatchKeyReleased(int32_t keyCode);
  void dispatchKeyRepeated(int32_t keyCode);

  // The game action of a key code, or GameAction::NONE.
  int32_t getGameAction(int32_t keyCode);
  // Stores the key codes per action of a key set (null removes the set); a null row keeps the
  // action's default keys.
  void setKeySet(int32_t setId, DPtr<DObjectArray> keys);
  // Builds the key map from the default keys and the set's rows.
  void selectKeySet(int32_t setId);
  int32_t getKeySet() const { return m_keySetId; }
  // The default key codes of an action, `count` of them (-1: all; missing ones are -1); null
  // for an unknown action or a count of 0.
  static DPtr<DintArray> getDefaultKeys(int32_t action, int32_t count);
  // A key's name for the player: "Left", "F1", "Soft L", or "KEY " and the code.
  static DPtr<DString> getKeyName(int32_t keyCode);

  // 0, 1 or 2: selects the device key remapping and the input-method mode.
  void setInputMode(int32_t mode);
  int32_t getInputMode() const { return m_inputMode; }
  // Re-applies the input-method mode, then showNotify.
  void showNotifyInternal();

 private:
  void createBackBuffer(int32_t width, int32_t height);
  void applyInputMethod();

  DPtr<DGraphics> m_backBufferGraphics;
  DPtr<DImage> m_backBufferImage;
  DPtr<util::DHashtable> m_keySets;
  DPtr<util::DHashtable> m_keyMap;
  int32_t m_keySetId = -1;
  int32_t m_inputMode = 0;
};

}  // namespace tqm::microedition::lcdui
