/*
 * Implements the public Display handle as a thin forwarder to DisplayImpl; Create logs the
 * request, fills in the default swap effect and initialises, and on failure destroys everything
 * and returns null.
 */
#include "display/Display.h"

#include "DisplayImpl.h"
#include "Log.h"

namespace display {

namespace {

constexpr const char* kBanner = "Display-driver library 1.0";

}  // namespace

Display* Display::Create(HWND window, DisplayParams* params) {
  logLine("%s", kBanner);
  logLine("Display::Create( hwnd = %08X, W:%d, H:%d, O:%d, S:%d )",
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)), params->width,
          params->height, params->orientation, params->swapEffect);
  // A swap effect of 0 is rewritten in the caller's own params before initialisation sees it.
  if (params->swapEffect == 0) {
    params->swapEffect = kSwapDiscard;
    logLine("Swap effect forced to SWAP_DISCARD");
  }
  auto* impl = new DisplayImpl(window);
  auto* handle = new Display(impl);
  logLine("Initializing display...");
  if (!impl->Initialize(*params)) {
    logLine("Failed, destroying internal structures");
    handle->Destroy();
    delete handle;
    return nullptr;
  }
  *params = impl->params();
  logLine("Success, returning display params to caller (W:%d, H:%d, O:%d, S:%d)", params->width,
          params->height, params->orientation, params->swapEffect);
  return handle;
}

void Display::Destroy() {
  // After Destroy the other methods would dereference a null impl, so only deleting the handle may
  // follow.
  delete m_impl;
  m_impl = nullptr;
}

bool Display::BeginScene() { return m_impl->beginScene(); }
Buffer* Display::GetBackBuffer() { return m_impl->backBuffer(); }
DisplayParams Display::GetParams() const { return m_impl->params(); }

// Creation fixed the rectangle to the whole screen; later requests leave it so.
int Display::SetUpdateRect(const UpdateRect*) { return 1; }

int Display::Swap(int flags) { return m_impl->swap(flags); }

// A null frame shows nothing and returns 0.
int Display::SwapFrom(const Buffer* frame) { return frame ? m_impl->show(*frame) : 0; }

}  // namespace display
