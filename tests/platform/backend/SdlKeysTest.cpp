/*
 * Checks that desktop keys pushed through SDL's dummy video driver reach a test window as
 * WM_KEYDOWN with the virtual key each device preset expects. The suite runs once for "pocketpc"
 * and once for "smartphone": the fixture switches the current device and restores the earlier one
 * afterwards. `keyDownFor` clears the window's record, pushes one key, pumps the queue and reads
 * the first key-down. A second test turns text entry on, checks which keys change, then turns it
 * off again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/device.h"
#include "platform/input.h"
#include "support/SdlEvents.h"
#include "support/TestWindow.h"

namespace {

// One desktop key and the wParam expected for it under each preset.
struct KeyCase {
  SDL_Keycode key;
  UINT pocketPc;
  UINT smartphone;
};

// Negative values are cast to UINT and compared as they stand with the message's wParam.
constexpr UINT kBack = static_cast<UINT>(-4);
constexpr UINT kVolumeUp = static_cast<UINT>(-2);
constexpr UINT kVolumeDown = static_cast<UINT>(-3);

// Every device key the game reads has a desktop key; '*' and '#' differ by device.
constexpr KeyCase kKeys[] = {
    {SDLK_F1, 0x70, 0x70},           {SDLK_F2, 0x71, 0x71},
    {SDLK_ESCAPE, 0x1B, 0x1B},       {SDLK_F3, 0x72, 0x72},
    {SDLK_F4, 0x73, 0x73},           {SDLK_RETURN, 0x0D, 0x0D},
    {SDLK_KP_ENTER, 0x0D, 0x0D},     {SDLK_SPACE, 0x0D, 0x0D},
    {SDLK_BACKSPACE, kBack, kBack},  {SDLK_LEFT, 0x25, 0x25},
    {SDLK_UP, 0x26, 0x26},           {SDLK_RIGHT, 0x27, 0x27},
    {SDLK_DOWN, 0x28, 0x28},         {SDLK_0, '0', '0'},
    {SDLK_9, '9', '9'},              {SDLK_KP_0, '0', '0'},
    {SDLK_KP_5, '5', '5'},           {SDLK_KP_9, '9', '9'},
    {SDLK_a, 'A', 'A'},              {SDLK_z, 'Z', 'Z'},
    {SDLK_KP_MULTIPLY, 0xC2, 0x77},  {SDLK_F8, 0xC2, 0x77},
    {SDLK_KP_DIVIDE, 0xC3, 0x78},    {SDLK_F9, 0xC3, 0x78},
    {SDLK_PLUS, kVolumeUp, kVolumeUp}, {SDLK_EQUALS, kVolumeUp, kVolumeUp},
    {SDLK_PAGEUP, kVolumeUp, kVolumeUp}, {SDLK_KP_PLUS, kVolumeUp, kVolumeUp},
    {SDLK_MINUS, kVolumeDown, kVolumeDown}, {SDLK_PAGEDOWN, kVolumeDown, kVolumeDown},
    {SDLK_KP_MINUS, kVolumeDown, kVolumeDown},
};

// The virtual key of the first key-down message the window gets after the SDL key is pressed;
// 0 when none comes.
UINT keyDownFor(SDL_Keycode key) {
  // Clearing first makes the front key-down the one caused by this press.
  TestWindow::messages().clear();
  pushSdlKey(SDL_KEYDOWN, key);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  std::vector<RecordedMessage> downs = TestWindow::messagesOf(WM_KEYDOWN);
  // 0 means no key-down came; Tab shows that case.
  return downs.empty() ? 0 : static_cast<UINT>(downs.front().wParam);
}

class SdlKeysTest : public ::testing::TestWithParam<bool> {
 protected:
  // The device is captured before it is replaced, so the destructor can put it back; a true
  // parameter selects the smartphone preset.
  SdlKeysTest() : m_previous(currentDevice()) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    DeviceProfile device = *devicePreset(GetParam() ? "smartphone" : "pocketpc");
    setCurrentDevice(device);
  }
  ~SdlKeysTest() override {
    // The backend goes back to headless before the earlier device is restored.
    platform::useHeadlessBackend();
    setCurrentDevice(m_previous);
  }

 private:
  DeviceProfile m_previous;
};

TEST_P(SdlKeysTest, DesktopKeysReachTheWindowAsTheDevicesKeys) {
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  SetForegroundWindow(window.handle());
  for (const KeyCase& test : kKeys) {
    SCOPED_TRACE(SDL_GetKeyName(test.key));
    EXPECT_EQ(keyDownFor(test.key), GetParam() ? test.smartphone : test.pocketPc);
  }
  EXPECT_EQ(keyDownFor(SDLK_TAB), 0u) << "a key the device lacks sends nothing";
}

// While a name is typed Backspace deletes and space and '-' are typed; every other key keeps
// its device key, and they all come back when typing ends.
TEST_P(SdlKeysTest, TypingTurnsBackspaceSpaceAndMinusIntoCharacters) {
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  SetForegroundWindow(window.handle());
  // Here both columns hold the same expected key, so only pocketPc is read.
  const KeyCase typed[] = {{SDLK_BACKSPACE, 0x08, 0x08}, {SDLK_SPACE, ' ', ' '},
                           {SDLK_MINUS, '-', '-'},       {SDLK_KP_MINUS, '-', '-'}};
  platform::setTextEntry(true);
  for (const KeyCase& test : typed) {
    SCOPED_TRACE(SDL_GetKeyName(test.key));
    EXPECT_EQ(keyDownFor(test.key), test.pocketPc);
  }
  // Each of these keys must keep the key it has in `kKeys` for the current device.
  for (SDL_Keycode kept : {SDLK_a, SDLK_RETURN, SDLK_F1, SDLK_F2, SDLK_PLUS, SDLK_PAGEDOWN}) {
    SCOPED_TRACE(SDL_GetKeyName(kept));
    EXPECT_EQ(keyDownFor(kept), [&] {
      // The expected value is looked up in `kKeys` for the current preset; 0 if the key were
      // absent.
      for (const KeyCase& test : kKeys)
        if (test.key == kept) return GetParam() ? test.smartphone : test.pocketPc;
      return 0u;
    }());
  }
  platform::setTextEntry(false);
  // With text entry off again, these three keys send their `kKeys` values once more.
  EXPECT_EQ(keyDownFor(SDLK_BACKSPACE), kBack);
  EXPECT_EQ(keyDownFor(SDLK_SPACE), 0x0Du);
  EXPECT_EQ(keyDownFor(SDLK_MINUS), kVolumeDown);
}

// `Bool()` runs the suite with false (pocketpc) and true (smartphone).
INSTANTIATE_TEST_SUITE_P(PocketPcAndSmartphone, SdlKeysTest, ::testing::Bool());

}  // namespace
