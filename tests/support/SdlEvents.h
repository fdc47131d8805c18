#pragma once
// Events put on SDL's queue as the desktop would send them to the program's window.
#include <SDL.h>

inline void pushSdlKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

inline void pushSdlButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

inline void pushSdlWindowEvent(SDL_WindowEventID id, Uint32 windowId = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  event.window.windowID = windowId;
  SDL_PushEvent(&event);
}
