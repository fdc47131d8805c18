// A real window showing the logical screen at an integer scale, with the keyboard as the
// device's keys and the left mouse button as the stylus.
#include <SDL.h>

#include <algorithm>

#include "backends.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/window.h"
#include "sdl_keys.h"
#include "sdl_stylus.h"

namespace platform {

namespace {

constexpr uint32_t kRefreshMilliseconds = 16;

// Named apart from the SDL sound output, whose class lives in the same namespace.
class SdlWindowBackend : public Backend {
 public:
  ~SdlWindowBackend() override {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open() {
    ScreenImage screen = captureScreen();
    SDL_DisplayMode desktop;
    m_scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
      m_scale = std::max(1, std::min(desktop.w / screen.width, desktop.h / screen.height));
    m_window = SDL_CreateWindow("Zelvar Ondel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                screen.width * m_scale, screen.height * m_scale, 0);
    if (!m_window) return false;
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return false;
    presentFrame();
    return m_texture != nullptr;
  }

  void pumpEvents() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    m_stylus.deliver(SDL_GetTicks());
    if (SDL_GetTicks() - m_lastPresent >= kRefreshMilliseconds) presentFrame();
  }

  bool waitForEvents(std::optional<uint64_t> deadline) override {
    uint64_t wait = kRefreshMilliseconds;
    if (deadline) wait = std::min<uint64_t>(wait, *deadline > GetTickCount() ? *deadline - GetTickCount() : 0);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    return true;
  }

  // Direct frame-buffer drivers never say when a frame is done, so the panel is also shown
  // whenever events are pumped and a refresh is due.
  void presentFrame() override {
    ScreenImage screen = captureScreen();
    if (!m_texture || screen.width != m_width || screen.height != m_height) {
      if (m_texture) SDL_DestroyTexture(m_texture);
      m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565,
                                    SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
      m_width = screen.width;
      m_height = screen.height;
      SDL_SetWindowSize(m_window, m_width * m_scale, m_height * m_scale);
    }
    if (!m_texture) return;
    SDL_UpdateTexture(m_texture, nullptr, screen.pixels.data(), screen.width * 2);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    m_lastPresent = SDL_GetTicks();
  }

  bool sharesDesktop() const override { return true; }

  void raiseWindow() override {
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
  }

 private:
  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: injectClose(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) injectActivation(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) injectActivation(false);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) injectClose();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT key = virtualKeyOf(event.key.keysym.sym, m_smartphone))
          injectKey(key, event.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
          m_stylus.take(event.type == SDL_MOUSEBUTTONDOWN ? StylusAction::Press : StylusAction::Release,
                        event.button.x / m_scale, event.button.y / m_scale, SDL_GetTicks());
        break;
      case SDL_MOUSEMOTION:
        // A stylus cannot hover: only drags are input.
        if (event.motion.state & SDL_BUTTON_LMASK)
          m_stylus.take(StylusAction::Move, event.motion.x / m_scale, event.motion.y / m_scale,
                        SDL_GetTicks());
        break;
      default: break;
    }
  }

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_scale = 1;
  StylusPacing m_stylus;
  bool m_smartphone = currentDevice().platformType == u"SmartPhone";
  int m_width = 0;
  int m_height = 0;
  uint32_t m_lastPresent = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  auto backend = std::make_unique<SdlWindowBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace platform
