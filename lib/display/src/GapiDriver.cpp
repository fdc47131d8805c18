// GX: the display library's own direct access. The buffer is either the frame buffer (found
// once at detection) or what GXBeginDraw hands out per frame.
#include <cstdlib>

#include "DeviceModel.h"
#include "Detection.h"
#include "Driver.h"
#include "Log.h"
#include "Orientation.h"
#include "SystemBindings.h"

namespace display {

namespace {

// Sides, pitch and orientation from the GX properties, as for the raw frame buffer.
void takeProperties(const GXDisplayProperties& properties, Mode& mode) {
  mode.bitsPerPixel = properties.cBPP;
  mode.orientation = orientationFromStrides(properties.cbxPitch, properties.cbyPitch);
  // Odd orientations are quarter turns, so the sides swap and the pitch comes from the x pitch.
  // For example, cxWidth 240 and cyHeight 320 at orientation 1 give a 320 by 240 mode.
  bool upright = mode.orientation % 2 == 0;
  mode.width = static_cast<int32_t>(upright ? properties.cxWidth : properties.cyHeight);
  mode.height = static_cast<int32_t>(upright ? properties.cyHeight : properties.cxWidth);
  mode.pitch = static_cast<int32_t>(std::abs(upright ? properties.cbyPitch : properties.cbxPitch));
}

// Offset added to the address GX hands out, computed for the orientation takeProperties found.
long offsetOf(const GXDisplayProperties& properties, int orientation) {
  return originOffset(orientation, properties.cBPP, static_cast<long>(properties.cxWidth),
                      static_cast<long>(properties.cyHeight), properties.cbxPitch,
                      properties.cbyPitch);
}

// The calls every GX path makes; a library without one of them is of no use.
bool hasDrawingEntries(const LibraryBinding& gx) {
  for (GxEntry needed : {kGxOpenDisplay, kGxCloseDisplay, kGxBeginDraw, kGxEndDraw,
                         kGxGetDisplayProperties})
    if (!gx.entry<FARPROC>(needed)) return false;
  return true;
}

// On these models begin uses the address found at detection instead of calling GXBeginDraw, and
// the buffer counts as visible.
bool fixedAddressModel() {
  int model = deviceModel();
  return model == kModelCompaleP6C || model == kModelTyphoon;
}

// Keeps the display open from its first successful open until destruction; m_open stops a second
// Initialize from opening it again and tells the destructor to close it.
class GapiDriver : public Driver {
 public:
  ~GapiDriver() override {
    if (m_open) m_gx->entry<GXVoidProc>(kGxCloseDisplay)();
  }

  bool Initialize(HWND window, const DisplayParams&, const Mode& detected) override {
    logLine("GAPI: Initialize()");
    m_gx = gxLibrary();
    if (!IsWindow(window) || !m_gx || !hasDrawingEntries(*m_gx)) return false;
    if (!m_open) {
      if (!m_gx->entry<GXOpenDisplayProc>(kGxOpenDisplay)(window, GX_FULLSCREEN)) {
        logLine("GAPI: GXOpenDisplay() failed");
        return false;
      }
      m_open = true;
    }
    // Properties are read after the display is open. The detected record supplies the frame-buffer
    // address, which takeProperties leaves alone.
    auto properties = m_gx->entry<GXGetDisplayPropertiesProc>(kGxGetDisplayProperties)();
    m_mode = detected;
    takeProperties(properties, m_mode);
    // GXIsDisplayDRAMBuffer is optional; without it the buffer counts as visible.
    auto isDram = m_gx->entry<GXVoidProc>(kGxIsDisplayDramBuffer);
    m_mode.bufferKind = isDram && isDram() ? kBufferCopied : kBufferVisible;
    // Fixed-address models draw straight into the detected address, so they need no offset, and
    // setUpdateRect ignores them because they are visible.
    m_useDetectedAddress = fixedAddressModel();
    if (m_useDetectedAddress) m_mode.bufferKind = kBufferVisible;
    else m_offset = offsetOf(properties, m_mode.orientation);
    // On the non-fixed path, begin replaces these pixels every frame with GXBeginDraw's pointer
    // plus m_offset.
    m_buffer = {m_mode.width, m_mode.height, m_mode.pitch, m_mode.frameBuffer, false};
    return true;
  }

  Buffer* begin() override {
    if (m_useDetectedAddress) return &m_buffer;
    auto* drawn = static_cast<uint8_t*>(m_gx->entry<GXBeginDrawProc>(kGxBeginDraw)());
    // A null pointer from GXBeginDraw gives a null buffer, meaning no frame.
    if (!drawn) return nullptr;
    m_buffer.pixels = drawn + m_offset;
    return &m_buffer;
  }

  void end(int) override {
    if (!m_useDetectedAddress) m_gx->entry<GXVoidProc>(kGxEndDraw)();
  }

  // The viewport counts lines of the upright screen.
  void setUpdateRect(const UpdateRect& rect) override {
    // Only a copied buffer has a viewport to limit.
    if (m_mode.bufferKind != kBufferCopied) return;
    DWORD first = 0, count = 0;
    // Counts lines on the upright screen. Orientation 1 counts from the right, so on a 240-wide
    // mode a rectangle from 200 to 240 gives first 0 and count 40; orientation 2 counts from the
    // bottom.
    switch (m_mode.orientation) {
      case 0: first = rect.top, count = rect.bottom - rect.top; break;
      case 1: first = m_mode.width - rect.right, count = rect.right - rect.left; break;
      case 2: first = m_mode.height - rect.bottom, count = rect.bottom - rect.top; break;
      default: first = rect.left, count = rect.right - rect.left; break;
    }
    // GXSetViewport is optional; without it the call is skipped.
    if (auto setViewport = m_gx->entry<GXSetViewportProc>(kGxSetViewport))
      setViewport(first, count, 0, 0);
  }

  void resume() override { callIfPresent(kGxResume); }
  void suspend() override { callIfPresent(kGxSuspend); }

 private:
  // Does nothing before Initialize has bound the library, or when the entry is absent.
  void callIfPresent(GxEntry entry) {
    if (auto call = m_gx ? m_gx->entry<GXVoidProc>(entry) : nullptr) call();
  }

  const LibraryBinding* m_gx = nullptr;
  bool m_open = false;
  bool m_useDetectedAddress = false;
  long m_offset = 0;
};

}  // namespace

// Opens the display only for the probe. Every path past a successful open reaches GXCloseDisplay,
// so a later driver Initialize opens it afresh.
bool detectGapi(Mode& mode, HWND window) {
  logLine("GAPI: Detect()");
  const LibraryBinding* gx = gxLibrary();
  if (!gx || !hasDrawingEntries(*gx)) {
    logLine("GAPI: GX.DLL not found");
    return false;
  }
  logLine("GAPI: Loading GX.DLL");
  logLine("GAPI: Calling GXOpenDisplay( %08X, GX_FULLSCREEN )",
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)));
  if (!gx->entry<GXOpenDisplayProc>(kGxOpenDisplay)(window, GX_FULLSCREEN)) {
    logLine("GAPI: GXOpenDisplay() failed");
    return false;
  }
  logLine("GAPI: Calling GXGetDisplayProperties()");
  auto properties = gx->entry<GXGetDisplayPropertiesProc>(kGxGetDisplayProperties)();
  Mode found = mode;
  logLine("GAPI: Detecting orientation");
  takeProperties(properties, found);
  logLine("GAPI: Native orientation is %d (%d x %d)", found.orientation, found.width, found.height);
  auto isDram = gx->entry<GXVoidProc>(kGxIsDisplayDramBuffer);
  logLine("GAPI: Calling GXIsDisplayDRAMBuffer() @ %p", reinterpret_cast<void*>(isDram));
  if (isDram) {
    bool dram = isDram() != 0;
    found.bufferKind = dram ? kBufferCopied : kBufferVisible;
    logLine(dram ? "GAPI: GXIsDisplayDRAMBuffer() returned TRUE"
                 : "GAPI: GXIsDisplayDRAMBuffer() returned FALSE");
  }
  logLine("GAPI: Detecting PocketPC model");
  // Fixed-address models are forced to visible even when GX reports a DRAM buffer.
  if (fixedAddressModel()) found.bufferKind = kBufferVisible;
  // A frame-buffer address already in the record is kept; otherwise one GXBeginDraw and GXEndDraw
  // pair reveals it.
  if (!found.frameBuffer) {
    logLine("GAPI: framebuffer address unknown, calculating offset");
    long offset = offsetOf(properties, found.orientation);
    logLine("GAPI: Offset is %ld", offset);
    auto beginDraw = gx->entry<GXBeginDrawProc>(kGxBeginDraw);
    logLine("GAPI: Calling GXBeginDraw() @ %p to retrieve framebuffer",
            reinterpret_cast<void*>(beginDraw));
    auto* drawn = static_cast<uint8_t*>(beginDraw());
    logLine("GAPI: framebuffer at %p", static_cast<void*>(drawn));
    if (drawn) {
      logLine("GAPI: Calling GXEndDraw()");
      gx->entry<GXVoidProc>(kGxEndDraw)();
      found.frameBuffer = drawn + offset;
      logLine("GAPI: Final framebuffer address = %p", static_cast<void*>(found.frameBuffer));
    }
  }
  logLine("GAPI: Calling GXCloseDisplay()");
  gx->entry<GXVoidProc>(kGxCloseDisplay)();
  // A missing address, or an area unlike the GDI screen area, rejects the mode and leaves mode
  // untouched.
  if (!found.frameBuffer || static_cast<long>(found.width) * found.height != screenArea())
    return false;
  logLine("GAPI: Found W:%d, H:%d, P:%d, O:%d, FB:%p", found.width, found.height, found.pitch,
          found.orientation, static_cast<void*>(found.frameBuffer));
  mode = found;
  return true;
}

std::unique_ptr<Driver> makeGapiDriver() { return std::make_unique<GapiDriver>(); }

}  // namespace display
