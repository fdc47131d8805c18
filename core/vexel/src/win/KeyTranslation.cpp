/*
 * translateKey first applies the kovs device's remapping, then passes the code to the smartphone
 * table or the Pocket PC table. A key that neither table names passes through as its own
 * virtual-key code. Only the kovs step and the Pocket PC table drop keys, which they do by
 * returning no value.
 */
#include "win/KeyTranslation.h"

#include "win/SystemKeys.h"

namespace tqm::host {

namespace {

// These are the platform's virtual-key values: VK_F1 is 112, VK_RETURN 13, VK_ESCAPE 27, VK_LWIN
// 91 and VK_RWIN 92.
constexpr uint32_t kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115, kF8 = 119, kF9 = 120;
constexpr uint32_t kF13 = 124, kF24 = 135;
constexpr uint32_t kEnter = 13, kEscape = 27;
constexpr uint32_t kWinLeft = 91, kWinRight = 92;
constexpr uint32_t kApp1 = 193, kApp2 = 194, kApp3 = 195, kApp4 = 196;

std::optional<int32_t> smartphoneKey(uint32_t key) {
  switch (key) {
    // On a smartphone the event kind is never consulted, so F1 and F2 map the same on press,
    // repeat and release.
    case kF1: return SystemKey::SoftLeft;
    case kF2: return SystemKey::SoftRight;
    case kF3: return SystemKey::Talk;
    case kF4: return SystemKey::End;
    case kF8: return SystemKey::Star;
    case kF9: return SystemKey::Pound;
    case kEnter: return SystemKey::Action;
    // Escape and F2 both give SoftRight.
    case kEscape: return SystemKey::SoftRight;
    default: return static_cast<int32_t>(key);
  }
}

std::optional<int32_t> pocketPcKey(uint32_t key, KeyEvent event) {
  // F13 to F24 and the left Windows key are dropped. The right Windows key is not dropped here and
  // passes through as 92.
  if ((key >= kF13 && key <= kF24) || key == kWinLeft) return std::nullopt;
  switch (key) {
    case kApp1: return SystemKey::SoftLeft;
    case kApp2: return SystemKey::Star;
    case kApp3: return SystemKey::Pound;
    case kApp4: return SystemKey::SoftRight;
    case kF3: return SystemKey::Talk;
    case kF4: return SystemKey::End;
    case kEnter: return SystemKey::Action;
    case kEscape: return SystemKey::SoftRight;
    default: break;
  }
  // The soft keys' releases and repeats keep their function-key codes.
  if (event == KeyEvent::Press && key == kF1) return SystemKey::SoftLeft;
  if (event == KeyEvent::Press && key == kF2) return SystemKey::SoftRight;
  return static_cast<int32_t>(key);
}

}  // namespace

std::optional<int32_t> translateKey(uint32_t virtualKey, KeyEvent event, KeyDevice device) {
  if (device.kovs) {
    if (virtualKey == kWinLeft || virtualKey == kWinRight) return std::nullopt;
    // This device's two application keys are its soft keys.
    if (virtualKey == kApp2)
      virtualKey = kF1;
    else if (virtualKey == kApp3)
      virtualKey = kF2;
  }
  // After the kovs remapping, kApp2 is F1 and kApp3 is F2, so on a Pocket PC they become soft keys
  // only on Press. For example, kApp2 released yields 112, which is F1's own code.
  return device.smartphone ? smartphoneKey(virtualKey) : pocketPcKey(virtualKey, event);
}

}  // namespace tqm::host
