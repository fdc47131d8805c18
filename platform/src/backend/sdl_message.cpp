#include "sdl_message.h"

#include <cstdio>
#include <string>

#include "../system/quit_signals.h"
#include "platform/notices.h"
#include "platform/text.h"
#include "sdl_message_place.h"

namespace platform {

void showSdlMessage(SDL_Window* window, std::u16string_view text, std::u16string_view caption,
                    UINT type) {
  const std::string title = text::toUtf8(caption);
  std::fprintf(stderr, "%s %s\n", title.c_str(), text::toUtf8(text).c_str());
  std::fflush(stderr);
  const std::string message = text::toUtf8(messageBoxLines(text));
  const Uint32 kind = (type & MB_ICONSTOP) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // With its window given, SDL shows the box only where that window's driver can: never under
  // the dummy driver, so that runs without a screen do not wait.
  QuitSignalsEndAtOnce signalsEndIt((type & MB_ICONSTOP) ? 1 : 0);
  MessageBoxPlacement overTheWindow(window);
  SDL_ShowSimpleMessageBox(kind, title.c_str(), message.c_str(), window);
}

}  // namespace platform
