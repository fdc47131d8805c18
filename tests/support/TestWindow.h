/*
 * Gives each test a window whose procedure, shared by every TestWindow, appends each message to
 * one list for the whole process before the default handling. Messages from all windows accumulate
 * there, told apart only by handle; nothing here clears the list.
 */
#pragma once
// A window whose procedure records every message it gets.
#include <vector>

#include "platform/window.h"

struct RecordedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class TestWindow {
 public:
  explicit TestWindow(bool visible = true, const char16_t* title = u"Test") {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &record;
    windowClass.lpszClassName = u"TestWindow";
    RegisterClassW(&windowClass);  // may exist already
    m_handle = CreateWindowExW(0, u"TestWindow", title, visible ? WS_VISIBLE : 0, 0, 0, 240, 320,
                               nullptr, nullptr, nullptr, nullptr);
  }
  ~TestWindow() {
    // A window the test already destroyed is not destroyed twice.
    if (IsWindow(m_handle)) DestroyWindow(m_handle);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return m_handle; }

  static std::vector<RecordedMessage>& messages() {
    static std::vector<RecordedMessage> recorded;
    return recorded;
  }

  // The recorded messages of one kind, oldest first.
  static std::vector<RecordedMessage> messagesOf(UINT message) {
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& entry : messages())
      if (entry.message == message) found.push_back(entry);
    return found;
  }

 private:
  static LRESULT record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent while CreateWindowExW runs are recorded too, before m_handle holds their
    // handle.
    messages().push_back({window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND m_handle;
};
