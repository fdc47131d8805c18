/*
 * Turns an SDL key code into the virtual-key code the device would send, 0 for keys it lacks.
 * While typing, a few keys give their characters first; otherwise digits and letters are mapped by
 * offset and the rest by a fixed table, with '*' and '#' chosen by device kind.
 */
#include "sdl_keys.h"

#include <optional>

#include "platform/window.h"

namespace platform {

namespace {

constexpr UINT VK_F3 = 0x72;  // talk
constexpr UINT VK_F4 = 0x73;  // end
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_APP2 = 0xC2;
constexpr UINT VK_APP3 = 0xC3;
// The device's back and volume keys arrive with negative key codes, which the host passes on
// unchanged.
constexpr UINT kBackKey = static_cast<UINT>(-4);
constexpr UINT kVolumeUpKey = static_cast<UINT>(-2);
constexpr UINT kVolumeDownKey = static_cast<UINT>(-3);
constexpr UINT VK_BACK = 0x08;

// While text is typed the keys of characters a name may hold, and the key that deletes one.
std::optional<UINT> typedKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_SPACE: return ' ';
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return '-';
    default: return std::nullopt;
  }
}

}  // namespace

UINT virtualKeyOf(SDL_Keycode key, bool smartphone, bool typing) {
  // Checked before the table so that Backspace, space and minus type characters instead of acting
  // as back, Return and volume down.
  if (typing)
    if (std::optional<UINT> typed = typedKeyOf(key)) return *typed;
  // Example: SDLK_7 minus SDLK_0 is 7, which gives '7'.
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<UINT>('1' + (key - SDLK_KP_1));
  // Lowercase key codes map to capitals, the virtual-key codes of letters.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  switch (key) {
    // Keypad 0 follows keypad 9 in SDL's codes, so the range above leaves it out.
    case SDLK_KP_0: return '0';
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_F3: return VK_F3;
    case SDLK_F4: return VK_F4;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return VK_RETURN;
    // Outside typing, Backspace is the device's back key.
    case SDLK_BACKSPACE: return kBackKey;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY:
    case SDLK_F8: return smartphone ? VK_F8 : VK_APP2;
    case SDLK_HASH:
    case SDLK_KP_DIVIDE:
    case SDLK_F9: return smartphone ? VK_F9 : VK_APP3;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
    case SDLK_PAGEUP: return kVolumeUpKey;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
    case SDLK_PAGEDOWN: return kVolumeDownKey;
    default: return 0;
  }
}

}  // namespace platform
