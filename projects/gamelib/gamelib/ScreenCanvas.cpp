/*
 * Turns the platform's key and pointer callbacks into the shared ActionFlags and pointer statics
 * that screens poll. appendKey queues key events, and processNextKey applies them one at a time
 * through keyToActions, which also watches for the hidden digit sequence. Pointer events set their
 * flags at once, and a release without a drag may press a soft-key corner. A size change rebuilds
 * the graphics, empties the ring and checks again whether a resolution file exists for the new
 * size.
 */
#include "gamelib/ScreenCanvas.h"

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "gamelib/GameScreen.h"

namespace tqm::gamelib {

namespace {

using lang::DExceptionBase;

// Game action -5 is the runtime's second back key; 13 is the ordinary one.
constexpr int32_t kActionBack = -5;
// Application states in which a tap counts: not start-up, loading or play.
constexpr int32_t kFirstMenuState = 7;
constexpr int32_t kTapParticles = 15;

// The flag a game action sets, or null.
bool* flagOfAction(ActionFlags& flags, int32_t action) {
  // Actions 11 and 12, like any number not listed, fall to null and set no flag.
  switch (action) {
    case 0: return &flags.up;
    case 1: return &flags.down;
    case 2: return &flags.left;
    case 3: return &flags.right;
    case 4: return &flags.fire;
    case 5: return &flags.upLeft;
    case 6: return &flags.upRight;
    case 7: return &flags.downLeft;
    case 8: return &flags.downRight;
    case 9: return &flags.leftSoft;
    case 10: return &flags.rightSoft;
    case 13: return &flags.back;
    case 14: return &flags.upAlt;
    case 15: return &flags.downAlt;
    case 16: return &flags.volumeUp;
    case 17: return &flags.volumeDown;
    default: return nullptr;
  }
}

// States 4 and 5 take taps as well as every state from kFirstMenuState up.
bool tapsCount(int32_t appState) { return appState == 4 || appState == 5 || appState >= kFirstMenuState; }

bool resolutionFileExists(int32_t width, int32_t height) {
  try {
    return GameLib::loadResource(GameLib::getResolutionFileName(width, height)) != nullptr;
  } catch (const DExceptionBase& e) {
    // An exception that does not match Any is rethrown; one that matches counts as no resolution
    // file for this size.
    if (!e.matches(lang::DExceptionCode::Any)) throw;
    return false;
  }
}

}  // namespace

ScreenCanvas::ScreenCanvas() {
  s_screenWidth = getWidth();
  s_screenHeight = getHeight();
  s_graphics = getGraphics();
  emptyKeyRing();
}

void ScreenCanvas::sizeChanged(int32_t width, int32_t height) {
  // An unchanged size leaves the buffer, the ring and the flags as they are.
  if (width == s_screenWidth && height == s_screenHeight) return;
  setSize(width, height);
  s_graphics = getGraphics();
  emptyKeyRing();
  s_screenWidth = width;
  s_screenHeight = height;
  GameLib::s_resolutionSupported = resolutionFileExists(width, height);
  // A held pointer and a pending left-soft press from the old size are dropped.
  s_actionFlags.pointerPressed = false;
  s_actionFlags.leftSoft = false;
}

void ScreenCanvas::showNotify() { GameLib::restartClock(); }

void ScreenCanvas::hideNotify() {
  if (GameLib::s_currentGame) GameLib::s_currentGame->interrupt();
}

void ScreenCanvas::keyPressed(int32_t code) {
  appendKey(code, 1);
  // anyKey is set at once, before the ring reaches this event; the action flags wait for
  // processNextKey.
  s_actionFlags.anyKey = true;
  GameScreen::s_paddleInput = true;
}

void ScreenCanvas::keyReleased(int32_t code) { appendKey(code, 0); }

void ScreenCanvas::appendKey(int32_t code, int32_t pressed) {
  // On an empty ring, reading restarts at slot 0, where this first event is about to be written.
  if (s_keyWriteIndex < 0) s_keyReadIndex = 0;
  // Once the write index reaches 1023 it stops there, so each new event replaces the one in that
  // slot while the earlier ones stay queued.
  if (s_keyWriteIndex < kKeyRingSize - 1) ++s_keyWriteIndex;
  s_keyRing[s_keyWriteIndex] = {code, pressed};
}

void ScreenCanvas::emptyKeyRing() {
  s_keyReadIndex = -1;
  s_keyWriteIndex = -1;
}

void ScreenCanvas::processNextKey() {
  if (s_keyReadIndex < 0) return;
  const KeyEvent event = s_keyRing[s_keyReadIndex];
  keyToActions(event.code, event.pressed != 0);
  // When the reader passes the writer, every queued event has been applied; both indices go back
  // to -1, so the next append starts again at slot 0.
  if (++s_keyReadIndex > s_keyWriteIndex) emptyKeyRing();
}

bool ScreenCanvas::matchDebugSequence(int32_t code) {
  DintArray& digits = *s_debugDigits;
  // keys is the number of leading codes; with a length of 7, entries 0 to 3 are matched as codes
  // and slots 4 to 6 receive digits.
  const int32_t keys = digits.length - 3;
  if (s_debugMatch < keys) {
    // A wrong key restarts the match from the first code and is not consumed, so it still acts as
    // a normal key.
    s_debugMatch = code == digits[s_debugMatch] ? s_debugMatch + 1 : 0;
    return false;
  }
  // Each key after the leading codes is consumed and stored in the array itself as its code minus
  // '0'.
  digits[s_debugMatch++] = code - '0';
  if (s_debugMatch == digits.length) {
    s_debugMatch = 0;
    // Only the last two slots make the value: typed '1', '2', '3' give 2 * 10 + 3 = 23.
    s_debugValue = digits[keys + 1] * 10 + digits[keys + 2];
    s_actionFlags.debugJump = true;
  }
  return true;
}

void ScreenCanvas::keyToActions(int32_t code, bool pressed) {
  s_keyCode = code;
  s_keyCodePressed = pressed;
  const int32_t gameState = GameScreen::s_gameState;
  // Only presses in game states 0 and 1 feed the hidden sequence; a key it consumes sets no
  // action.
  if (s_debugDigits && pressed && (gameState == 0 || gameState == 1) && matchDebugSequence(code))
    return;
  const int32_t action = s_canvas->getGameAction(code);
  // This action sets back on a press and on a release alike, and returns before anyKey is touched.
  if (action == kActionBack) {
    s_actionFlags.back = true;
    return;
  }
  if (bool* flag = flagOfAction(s_actionFlags, action)) *flag = pressed;
  // The alternate up and down keys also drive up and down, so a reader of those two flags follows
  // either key.
  if (action == 14) s_actionFlags.up = pressed;
  if (action == 15) s_actionFlags.down = pressed;
  if (pressed) s_actionFlags.anyKey = true;
}

void ScreenCanvas::clearActions() {
  // debugJump is carried across the reset so a jump asked for by the hidden sequence is still seen
  // after the clear.
  const bool debugJump = s_actionFlags.debugJump;
  s_actionFlags = ActionFlags{};
  s_actionFlags.debugJump = debugJump;
}

void GameScreen::clearInput() {
  ActionFlags& flags = ScreenCanvas::s_actionFlags;
  // Volume flags, a held pointer and a pending jump survive. The key code is zeroed and queued
  // keys are dropped, so keys pressed before a pointer gesture do not act after it.
  const ActionFlags kept = flags;
  flags = ActionFlags{};
  flags.volumeUp = kept.volumeUp;
  flags.volumeDown = kept.volumeDown;
  flags.pointerPressed = kept.pointerPressed;
  flags.debugJump = kept.debugJump;
  ScreenCanvas::s_keyCode = 0;
  ScreenCanvas::emptyKeyRing();
}

void ScreenCanvas::pointerPressed(int32_t x, int32_t y) {
  // A press while one is already held or dragged is ignored, so the press point stays that of the
  // first press.
  if (s_actionFlags.pointerPressed || s_actionFlags.pointerDragged) return;
  s_pointerX = s_pointerPrevX = x;
  s_pointerY = s_pointerPrevY = y;
  // clearInput keeps the old pointerPressed, so the new pointer flags are set only after it.
  GameScreen::clearInput();
  s_actionFlags.pointerPressed = true;
  s_actionFlags.pointerDragged = false;
  // s_lastPressTime starts at 0, so the first press is never a double tap; presses 250 ms apart
  // make one, presses 300 ms apart do not.
  const int64_t sincePrevious = now() - s_lastPressTime;
  s_actionFlags.doubleTap = sincePrevious < kDoubleTapMs;
  s_lastPressTime = now();
}

void ScreenCanvas::pointerDragged(int32_t x, int32_t y) {
  // A drag with no press held, or outside 0 to the screen width in x, is ignored; y is not
  // checked.
  if (!s_actionFlags.pointerPressed || x < 0 || x > s_screenWidth) return;
  s_pointerPrevX = s_pointerX;
  s_pointerPrevY = s_pointerY;
  s_pointerX = x;
  s_pointerY = y;
  // Each drag sample clears the key input, so keys struck during a drag are dropped.
  GameScreen::clearInput();
  s_actionFlags.pointerDragged = true;
}

void ScreenCanvas::pointerReleased(int32_t x, int32_t y) {
  // A release with no press or drag under way changes nothing.
  if (!s_actionFlags.pointerPressed && !s_actionFlags.pointerDragged) return;
  s_pointerX = x;
  s_pointerY = y;
  GameScreen::s_paddleShift = 0;
  // Releasing a drag clears up, down and the rest of the input; only a release without a drag
  // counts as a tap.
  if (s_actionFlags.pointerDragged) {
    s_actionFlags.up = false;
    s_actionFlags.down = false;
    GameScreen::clearInput();
  } else {
    tap(x, y);
  }
  s_actionFlags.doubleTap = false;
  GameScreen::s_paddleInput = true;
  s_actionFlags.pointerDragged = false;
  s_actionFlags.pointerPressed = false;
  // pointerReleased stays set until a reader clears it.
  s_actionFlags.pointerReleased = true;
}

void ScreenCanvas::tap(int32_t x, int32_t y) {
  // In other states a tap neither spawns particles nor presses a soft key.
  if (!tapsCount(GameScreen::s_appState)) return;
  if (s_spawnParticles) s_spawnParticles(kTapParticles, x, y);
  // The soft-key frames are released while the play images are loaded.
  DObjectArrayOf<GameImage>* softKeys = GameScreen::s_softKeyImages.get();
  // Without both soft-key frames, a tap spawns particles and nothing more.
  if (!softKeys || softKeys->length < 2 || !softKeys->data[0] || !softKeys->data[1]) return;
  auto* left = static_cast<GameImage*>(softKeys->data[0].get());
  auto* right = static_cast<GameImage*>(softKeys->data[1].get());
  // Both corners use the left frame's height: on a screen 320 high with a frame 20 high, only y
  // from 300 down counts.
  if (y < s_screenHeight - left->height) return;
  // x left of the left frame's width is leftSoft, x beyond the screen width minus the right
  // frame's width is rightSoft, and the middle is neither.
  bool* flag = x < left->width                   ? &s_actionFlags.leftSoft
               : x > s_screenWidth - right->width ? &s_actionFlags.rightSoft
                                                  : nullptr;
  if (!flag) return;
  // The tap becomes a soft-key press: the pointer press is withdrawn and anyKey is set.
  s_actionFlags.pointerPressed = false;
  s_actionFlags.anyKey = true;
  *flag = true;
}

void ScreenCanvas::flushGraphics() {
  // The static call reaches the instance's base flush; before any canvas is set it does nothing.
  if (s_canvas) s_canvas->DCanvas::flushGraphics();
}

}  // namespace tqm::gamelib
