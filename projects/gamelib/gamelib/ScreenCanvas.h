#pragma once
// The game's only displayable. Nothing paints through the canvas's paint slot: every screen
// draws into the back buffer through s_graphics and GameLib::repaintNow pushes the frame. Key
// events wait in a fixed ring and become action flags one per game step; pointer events set the
// pointer statics and flags at once.
#include <cstdint>

#include "common/lang/DPrimitiveArray.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "win/microedition/lcdui/DCanvas.h"

namespace tqm::gamelib {

using lang::DintArray;
using lang::DPtr;
using microedition::lcdui::DGraphics;

// One byte per game action; readers clear what they consume.
struct ActionFlags {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool fire = false;
  bool upRight = false;
  bool upLeft = false;
  bool downRight = false;
  bool downLeft = false;
  bool leftSoft = false;   // confirm
  bool rightSoft = false;  // back / cancel
  bool upAlt = false;
  bool downAlt = false;
  bool volumeUp = false;
  bool volumeDown = false;
  bool back = false;
  bool anyKey = false;
  bool pointerPressed = false;
  bool doubleTap = false;
  bool pointerDragged = false;
  bool debugJump = false;
  // A pointer gesture ended; play lets go of a held ball with it.
  bool pointerReleased = false;
};

struct KeyEvent {
  int32_t code = 0;
  int32_t pressed = 0;  // 1 press, 0 release
};

class ScreenCanvas : public microedition::lcdui::DCanvas {
 public:
  DOBJECT_CLASS_NAME(ScreenCanvas)

  static constexpr int32_t kKeyRingSize = 1024;
  // Two presses closer than this are a double tap.
  static constexpr int64_t kDoubleTapMs = 300;

  // Takes the display's size and the back buffer's graphics; the ring starts empty.
  ScreenCanvas();

  void sizeChanged(int32_t width, int32_t height) override;
  void showNotify() override;
  void hideNotify() override;
  void keyPressed(int32_t code) override;
  void keyReleased(int32_t code) override;
  void pointerPressed(int32_t x, int32_t y) override;
  void pointerDragged(int32_t x, int32_t y) override;
  void pointerReleased(int32_t x, int32_t y) override;
  // A release without a drag, on a menu-side screen: the soft-key corners.
  virtual void tap(int32_t x, int32_t y);

  // Pushes the back buffer to the screen.
  static void flushGraphics();
  // Applies the oldest queued key event, if any.
  static void processNextKey();
  static void keyToActions(int32_t code, bool pressed);
  // Clears the action flags but debugJump; the key code, pointer and ring stay.
  static void clearActions();
  // Forgets the queued key events.
  static void emptyKeyRing();

  static inline DPtr<ScreenCanvas> s_canvas;
  static inline DPtr<DGraphics> s_graphics;
  static inline int32_t s_screenWidth = 0;
  static inline int32_t s_screenHeight = 0;

  // A full ring keeps overwriting its last pair; -1 indices: empty.
  static inline KeyEvent s_keyRing[kKeyRingSize];
  static inline int32_t s_keyReadIndex = -1;
  static inline int32_t s_keyWriteIndex = -1;
  // Raw code of the last processed key event; -6 is the left soft key.
  static inline int32_t s_keyCode = 0;
  // Whether that event was a press. A press sets anyKey as it comes, before its turn in the ring,
  // so a tick may see anyKey while s_keyCode still holds an earlier key's release.
  static inline bool s_keyCodePressed = false;
  // s_keyCode when its event was a press, else 0: what a tick may take as a key struck now.
  static int32_t pressedKeyCode() { return s_keyCodePressed ? s_keyCode : 0; }

  static inline int32_t s_pointerX = 0;
  static inline int32_t s_pointerY = 0;
  // The press point after a press; the point before the last drag sample during a drag.
  static inline int32_t s_pointerPrevX = 0;
  static inline int32_t s_pointerPrevY = 0;
  static inline int64_t s_lastPressTime = 0;
  static inline ActionFlags s_actionFlags;

  // Hidden key sequence: leading key codes to type in order, then three digit slots. The
  // game's statics make it; null disables it.
  static inline DPtr<DintArray> s_debugDigits;
  static inline int32_t s_debugMatch = 0;
  // The last two typed digits as one number.
  static inline int32_t s_debugValue = 0;

  // The game application supplies its particle burst for taps (null: none).
  static inline void (*s_spawnParticles)(int32_t count, int32_t x, int32_t y) = nullptr;

 private:
  static void appendKey(int32_t code, int32_t pressed);
  // True when the key was a typed digit of the hidden sequence and is consumed.
  static bool matchDebugSequence(int32_t code);
};

}  // namespace tqm::gamelib
