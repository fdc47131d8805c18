/*
 * Puts hookProcedure in front of up to 16 windows' own procedures, keeping a table entry for each
 * window. For each hooked window it follows activation, paint and destroy, turns stylus and arrow
 * input by the display's quarter turn, then passes the message on. The screen orientation is
 * queried lazily and cached. The cache is cleared on hooking and on WM_SETTINGCHANGE.
 */
#include "WindowHook.h"

#include <array>

#include "Orientation.h"

namespace display {

namespace {

constexpr size_t kMaxHooks = 16;
constexpr int kUnknownOrientation = -1;

struct HookEntry {
  HWND window;
  WNDPROC previous;
  DisplayCore* display;
  DisplayCore* owner;
};

struct HookTable {
  std::array<HookEntry, kMaxHooks> entries{};
  size_t count = 0;
  int screenOrientation = kUnknownOrientation;
};

HookTable& hooks() {
  static HookTable table;
  return table;
}

HookEntry* entryOf(HWND window) {
  for (size_t i = 0; i < hooks().count; ++i)
    if (hooks().entries[i].window == window) return &hooks().entries[i];
  return nullptr;
}

int screenOrientation() {
  if (hooks().screenOrientation == kUnknownOrientation)
    hooks().screenOrientation = queryScreenOrientation();
  return hooks().screenOrientation;
}

// Quarter turns from the screen's orientation to the display's.
int turnOf(const DisplayCore& display) {
  // Kept in 0..3 even when the difference is negative: display 1 on screen 3 gives (-2 % 4 + 4) %
  // 4 = 2.
  return ((display.params().orientation - screenOrientation()) % 4 + 4) % 4;
}

LPARAM turnStylus(const DisplayCore& display, LPARAM position) {
  // x is the low 16 bits of lParam and y the high 16 bits. For one turn, x 10 and y 20 on a
  // 240-wide display become x 219 and y 10.
  int x = static_cast<int>(position & 0xFFFF), y = static_cast<int>((position >> 16) & 0xFFFF);
  int width = display.params().width, height = display.params().height;
  int turnedX = x, turnedY = y;
  switch (turnOf(display)) {
    case 1: turnedX = width - y - 1, turnedY = x; break;
    case 2: turnedX = width - x - 1, turnedY = height - y - 1; break;
    case 3: turnedX = y, turnedY = height - x - 1; break;
    default: break;
  }
  return static_cast<LPARAM>((static_cast<uint32_t>(turnedY) & 0xFFFF) << 16 |
                             (static_cast<uint32_t>(turnedX) & 0xFFFF));
}

WPARAM turnArrow(const DisplayCore& display, WPARAM key) {
  if (key < VK_LEFT || key > VK_DOWN) return key;
  // VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN are consecutive, so one turn maps left to up and down
  // back to left.
  return VK_LEFT + (key - VK_LEFT + static_cast<WPARAM>(turnOf(display))) % 4;
}

LRESULT hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HookEntry* entry = entryOf(window);
  if (!entry) return DefWindowProcW(window, message, wParam, lParam);
  // Copied first because WM_DESTROY unhooks the window, and removal overwrites the entry with the
  // table's last one.
  WNDPROC previous = entry->previous;
  DisplayCore& display = *entry->display;
  switch (message) {
    case WM_DESTROY: unhookWindow(window); break;
    case WM_SETTINGCHANGE: hooks().screenOrientation = kUnknownOrientation; break;
    case WM_ACTIVATE:
      if (wParam & 0xFFFF) display.activate();
      else display.deactivate();
      break;
    case WM_PAINT: display.repaint(); break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: lParam = turnStylus(display, lParam); break;
    case WM_KEYDOWN:
    case WM_KEYUP: wParam = turnArrow(display, wParam); break;
    default: break;
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace

bool hookWindow(HWND window, DisplayCore* display) {
  HookTable& table = hooks();
  if (table.count == kMaxHooks) return false;
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&hookProcedure)));
  if (!previous) return false;
  // Appended at the end; the cached orientation is cleared so that the next turn queries the
  // screen again.
  table.entries[table.count++] = {window, previous, display, display};
  table.screenOrientation = kUnknownOrientation;
  return true;
}

void unhookWindow(HWND window) {
  HookTable& table = hooks();
  HookEntry* entry = entryOf(window);
  if (!entry) return;
  SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(entry->previous));
  *entry = table.entries[--table.count];
}

// Forgets every entry and the cached orientation without putting any window's procedure back.
void resetWindowHooks() { hooks() = HookTable{}; }

}  // namespace display
