// A real window showing the logical screen at an integer scale, with the keyboard as the
// device's keys and the left mouse button as the stylus.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "backends.h"
#include "platform/backend.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_system_loss.h"
#include "sdl_keys.h"
#include "sdl_message.h"
#include "sdl_stylus.h"
#include "sdl_video_start.h"
#include "sdl_window_loss.h"

namespace platform {

namespace {

constexpr uint64_t kRefreshMilliseconds = 16;
// Work that keeps the loop waiting looks for a close of the window no more often than this: far
// sooner than a person waits, seldom enough to cost the work nothing.
constexpr uint64_t kCloseLookMicroseconds = 20'000;

std::function<void(int)>& eventWait() {
  static std::function<void(int)> wait;
  return wait;
}

// Without a GPU, SDL's GL renderer runs on a software rasteriser that costs far more CPU and
// memory than SDL's own software renderer for a picture this small. A user's choice through
// SDL's hints (or their environment variables) still wins.
void preferSoftwareRendering() {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// SDL's software blitter scales fast only between surfaces of one format: a scaled picture goes
// up in the window's own 32-bit layout where it has one, widened by SDL's own conversion. One
// shown at its size is widened by the blit to the window, from a texture of half the memory.
Uint32 textureFormatFor(SDL_Window* window, int scale) {
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  if (scale > 1 && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888))
    return format;
  return SDL_PIXELFORMAT_RGB565;
}

// Widens the picture into a 32-bit texture.
void upload(SDL_Texture* texture, Uint32 format, const ScreenImage& frame) {
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  SDL_ConvertPixels(frame.width, frame.height, SDL_PIXELFORMAT_RGB565, frame.pixels.data(),
                    frame.width * 2, format, pixels, pitch);
  SDL_UnlockTexture(texture);
}

// Named apart from the SDL sound output, whose class lives in the same namespace.
class SdlWindowBackend : public Backend {
 public:
  ~SdlWindowBackend() override {
    // SDL waits for ever for the unmap of a window the X server already dropped; a connection
    // that died took the window with it.
    if (!m_loss)
      destroy();
    else if (m_loss->intact())
      waitingForServer([this] { destroy(); });
  }

  bool open() {
    const ScreenSize size = logicalScreenSize();
    SDL_DisplayMode desktop;
    m_scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
      m_scale = std::max(1, std::min(desktop.w / size.width, desktop.h / size.height));
    m_window = SDL_CreateWindow("Zelvar Ondel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.width * m_scale, size.height * m_scale, SDL_WINDOW_HIDDEN);
    if (!m_window) return false;
    preferSoftwareRendering();
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return false;
    m_loss = std::make_unique<WindowLossWatch>(m_window);
    m_textureFormat = textureFormatFor(m_window, m_scale);
    presentFrame();
    return m_texture != nullptr;
  }

  // What SDL already holds is handed on at every call, in its order.
  void pumpEvents(bool askWindowSystem) override {
    if (askWindowSystem) SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
    m_loss->closeProgramOnce();
    if (!askWindowSystem) return;
    m_stylus.deliver(SDL_GetTicks());
    const uint64_t now = GetTickCount();
    const std::optional<uint64_t> refresh = refreshDue();
    if (m_mustShow || (refresh && now >= *refresh)) {
      m_lastRefresh = now;
      presentFrame();
    }
  }

  bool waitForEvents(std::optional<uint64_t> deadline) override {
    waitForInput(deadline);
    return true;
  }

  bool waitWhileIdle(uint64_t deadline) override {
    waitForInput(deadline);
    return true;
  }

  // Direct frame-buffer drivers never say when a frame is done, so once the program holds the
  // panel's memory it is also looked at whenever events are pumped and a refresh is due; the
  // window is redrawn only when the picture changed or the window system lost it.
  void presentFrame() override {
    if (m_loss->lost()) return;
    const ScreenSize size = logicalScreenSize();
    if (!m_texture || size.width != m_width || size.height != m_height) {
      if (m_texture) SDL_DestroyTexture(m_texture);
      m_texture = SDL_CreateTexture(m_renderer, m_textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                    size.width, size.height);
      if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
      m_width = size.width;
      m_height = size.height;
      SDL_SetWindowSize(m_window, m_width * m_scale, m_height * m_scale);
      m_textureFilled = false;
      m_mustShow = true;
    }
    if (!m_texture) return;
    const bool changed =
        m_textureFormat == SDL_PIXELFORMAT_RGB565 ? refreshTexture() : refreshWideTexture();
    if (!changed && !m_mustShow) return;
    // The copy covers the whole window: nothing to clear first.
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    m_mustShow = false;
  }

  // Only the thread that opened the window may ask SDL for events.
  bool takeCloseRequest() override {
    if (std::this_thread::get_id() != m_owner) return false;
    const uint64_t now = currentClock().elapsedMicroseconds();
    if (m_lastCloseLook && now - *m_lastCloseLook < kCloseLookMicroseconds) return false;
    m_lastCloseLook = now;
    SDL_PumpEvents();
    bool taken = false;
    SDL_FilterEvents(
        [](void* taken, SDL_Event* event) {
          const bool close =
              event->type == SDL_QUIT ||
              (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE);
          if (close) *static_cast<bool*>(taken) = true;
          return close ? 0 : 1;
        },
        &taken);
    return taken;
  }

  bool sharesDesktop() const override { return true; }

  // Hidden until then, so that a second start, which only brings the first to the front and
  // ends, never flashes a window of its own and takes the keyboard with it.
  void showWindow() override {
    waitingForServer([this] { SDL_ShowWindow(m_window); });
  }

  // Without a window manager raising alone leaves the keyboard where it was.
  void raiseWindow() override {
    waitingForServer([this] {
      SDL_RestoreWindow(m_window);
      SDL_RaiseWindow(m_window);
      SDL_SetWindowInputFocus(m_window);
    });
  }

  // The program learns at once of a loss the box's wait hid, so that it closes at its next look.
  void showMessage(std::u16string_view text, std::u16string_view caption, UINT type) override {
    showSdlMessage(m_window, text, caption, type);
    if (!m_loss->intact()) m_loss->closeProgramOnce();
  }

 private:
  // SDL waits in `call` for the X server to answer, which it never does for a window or a
  // connection that is gone: the call is left out once either is known lost, and a loss found
  // while it waits ends the program.
  template <class Call>
  void waitingForServer(Call call) {
    if (m_loss->lost()) return;
    WindowSystemWait wait;
    call();
  }

  void destroy() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Frames pushed are shown as they come: the panel needs looking at only while the program
  // may write it directly.
  std::optional<uint64_t> refreshDue() const {
    if (!panelWrittenDirectly()) return std::nullopt;
    return m_lastRefresh + kRefreshMilliseconds;
  }

  // Until input comes, `deadline` passes or pumpEvents has a refresh or held stylus input to
  // pass on. Those wait at least a millisecond: pumpEvents serves them no sooner. A wait without
  // a deadline still ends at the refresh period: messages other threads post do not wake SDL.
  // The stylus is paced on SDL's clock, which its input comes on; the rest on the program's.
  void waitForInput(std::optional<uint64_t> deadline) {
    const uint64_t now = GetTickCount();
    auto atLeastOne = [](int64_t milliseconds) -> uint64_t { return std::max<int64_t>(1, milliseconds); };
    uint64_t wait = deadline ? std::numeric_limits<int>::max() : kRefreshMilliseconds;
    if (auto refresh = refreshDue()) wait = atLeastOne(static_cast<int64_t>(*refresh - now));
    if (auto stylus = m_stylus.nextDue())
      wait = std::min(wait, atLeastOne(static_cast<int32_t>(*stylus - SDL_GetTicks())));
    if (deadline) wait = std::min<uint64_t>(wait, *deadline > now ? *deadline - now : 0);
    // SDL's wait sleeps in the window system's socket and wakes as soon as an event arrives.
    if (wait == 0) return;
    if (eventWait())
      eventWait()(static_cast<int>(wait));
    else
      SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
  }

  // An RGB565 texture holds the picture as the panel does: it is compared and filled in place
  // (a streaming texture keeps what was written into it).
  bool refreshTexture() {
    void* pixels;
    int pitch;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0) return false;
    const bool changed = refreshScreenRows(static_cast<uint8_t*>(pixels), pitch, !m_textureFilled);
    SDL_UnlockTexture(m_texture);
    m_textureFilled = true;
    return changed;
  }

  // A 32-bit texture is widened from a copy of the picture kept beside it.
  bool refreshWideTexture() {
    const bool changed = captureScreen(m_shown);
    if (changed || !m_textureFilled) upload(m_texture, m_textureFormat, m_shown);
    m_textureFilled = true;
    return changed;
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: injectClose(); break;
      case SDL_SYSWMEVENT: m_loss->take(event); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) injectActivation(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) injectActivation(false);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) injectClose();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          m_mustShow = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: m_mustShow = true; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT key = virtualKeyOf(event.key.keysym.sym, m_smartphone, textEntry()))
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
  std::thread::id m_owner = std::this_thread::get_id();
  std::optional<uint64_t> m_lastCloseLook;
  std::unique_ptr<WindowLossWatch> m_loss;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  Uint32 m_textureFormat = SDL_PIXELFORMAT_RGB565;
  int m_scale = 1;
  StylusPacing m_stylus;
  bool m_smartphone = currentDevice().platformType == u"SmartPhone";
  int m_width = 0;
  int m_height = 0;
  ScreenImage m_shown;  // what a 32-bit texture shows, as the panel held it
  bool m_textureFilled = false;
  bool m_mustShow = true;
  uint64_t m_lastRefresh = 0;  // a tick count (GetTickCount)
};

}  // namespace

void setSdlEventWait(std::function<void(int)> wait) { eventWait() = std::move(wait); }

std::unique_ptr<Backend> makeSdlBackend() {
  if (!startSdlVideo()) return nullptr;
  auto backend = std::make_unique<SdlWindowBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace platform
