// The graphics chip's overlay: frames are drawn into a chip surface shown over the whole screen.
#include <memory>

#include "DeviceModel.h"
#include "Detection.h"
#include "Driver.h"
#include "LibraryBinding.h"
#include "Log.h"
#include "platform/corelink.h"

namespace display {

namespace {

constexpr int kWaitTries = 32;
constexpr DWORD kWaitMilliseconds = 100;
constexpr DWORD kOverlayRgb565 = 8;

// Indices into the name list bindCoreLink passes, in the same order; an entry added to one must go
// at the same place in the other.
enum CoreLinkEntry : size_t {
  kSetupGraphicWindow,
  kGetFrontBufferPitchOffset,
  kProcessAttach,
  kProcessDetach,
  kProcessAttachMinimal,
  kProcessDetachMinimal,
  kAllocOverlay,
  kSetOverlayOnOff,
  kSetupOverlay,
  kSetupOverlayExtended,
  kSetOverlayPos,
  kReleaseOverlay,
  kAllocateSurface,
  kDestroySurface,
  kSetupMemoryTransfer,
  kTerminateMemoryTransfer,
  kBitBlt,
  kBitBltFilpRotate,
  kDrawPixel,
  kReadMem,
  kReadReg,
  kSetFrontBuffer,
  kWaitComplete,
  kSetSrcPitchOffset,
  kSetDstPitchOffset,
  kSetRopOperation,
  kSetSrcType,
  kSetDstType,
};

// Returns a binding even when the library is absent; callers check loaded() before asking for
// entries.
std::unique_ptr<LibraryBinding> bindCoreLink() {
  return std::make_unique<LibraryBinding>(
      u"CoreLinkLib.dll",
      std::initializer_list<const char16_t*>{
          u"AtiCore_SetupGraphicWindow", u"AtiCore_GetFrontBufferPitchOffset",
          u"AtiCore_ProcessAttach", u"AtiCore_ProcessDetach", u"AtiCore_ProcessAttachMinimal",
          u"AtiCore_ProcessDetachMinimal", u"AtiCore_AllocOverlay", u"AtiCore_SetOverlayOnOff",
          u"AtiCore_SetupOverlay", u"AtiCore_SetupOverlayExtended", u"AtiCore_SetOverlayPos",
          u"AtiCore_ReleaseOverlay", u"AtiCore_AllocateSurface", u"AtiCore_DestroySurface",
          u"AtiCore_SetupMemoryTransfer", u"AtiCore_TerminateMemoryTransfer", u"AtiCore_BitBlt",
          u"AtiCore_BitBltFilpRotate", u"AtiCore_DrawPixel", u"AtiCore_ReadMem",
          u"AtiCore_ReadReg", u"AtiCore_SetFrontBuffer", u"AtiCore_WaitComplete",
          u"AtiCore_SetSrcPitchOffset", u"AtiCore_SetDstPitchOffset",
          u"AtiCore_SetRopOperation", u"AtiCore_SetSrcType", u"AtiCore_SetDstType"});
}

// Every call the driver makes; the probe asks only for the two allocations.
bool hasDriverEntries(const LibraryBinding& chip) {
  for (CoreLinkEntry needed :
       {kProcessAttach, kProcessDetach, kAllocOverlay, kSetOverlayOnOff, kSetupOverlay,
        kSetOverlayPos, kReleaseOverlay, kAllocateSurface, kDestroySurface, kSetupMemoryTransfer,
        kTerminateMemoryTransfer, kWaitComplete})
    if (!chip.entry<FARPROC>(needed)) return false;
  return true;
}

// Draws into a chip surface shown as a full-screen overlay. Initialize attaches, allocates the
// surface and the overlay and turns the overlay on; begin waits for the chip and opens a memory
// transfer on the surface, and end closes it. m_overlay marks a completed Initialize and m_locked
// an open transfer.
class Imageon100Driver : public Driver {
  template <class Procedure, class... Arguments>
  auto call(CoreLinkEntry entry, Arguments... arguments) {
    return m_chip->entry<Procedure>(entry)(arguments...);
  }

 public:
  // Only a fully initialized driver tears down, reversing Initialize: any open transfer ends, then
  // the overlay is turned off and released, the surface destroyed and the process detached.
  ~Imageon100Driver() override {
    if (!m_overlay) return;
    endTransfer();
    call<AtiSetOverlayOnOffProc>(kSetOverlayOnOff, FALSE);
    call<AtiVoidProc>(kReleaseOverlay);
    call<AtiDestroySurfaceProc>(kDestroySurface, m_surface);
    call<AtiVoidProc>(kProcessDetach);
  }

  bool Initialize(HWND window, const DisplayParams&, const Mode& detected) override {
    logLine("Imageon100: Initialize()");
    if (!IsWindow(window) || m_overlay) return false;
    m_chip = bindCoreLink();
    if (!m_chip->loaded() || !hasDriverEntries(*m_chip)) return false;
    int width = detected.width, height = detected.height;
    // The pitch is 2 bytes per pixel with no padding, e.g. 240 pixels wide gives 480. The pixels
    // stay null until begin opens a transfer.
    m_buffer = {width, height, 2 * width, nullptr, false};
    m_mode = detected;
    m_mode.pitch = 2 * width;
    m_mode.orientation = 0;
    m_mode.bufferKind = kBufferVisible;
    call<AtiVoidProc>(kProcessAttach);
    // Each failure undoes the steps before it, so a failed Initialize leaves the chip detached.
    if (!call<AtiAllocateSurfaceProc>(kAllocateSurface, &m_surface, width, height)) {
      call<AtiVoidProc>(kProcessDetach);
      return false;
    }
    if (!call<AtiVoidProc>(kAllocOverlay)) {
      call<AtiDestroySurfaceProc>(kDestroySurface, m_surface);
      call<AtiVoidProc>(kProcessDetach);
      return false;
    }
    m_overlay = true;
    // Packs a side into both 16-bit halves of a DWORD, e.g. 240 becomes 0x00F000F0.
    auto both = [](int side) { return static_cast<DWORD>(side) << 16 | static_cast<DWORD>(side); };
    call<AtiSetupOverlayProc>(kSetupOverlay, m_surface, 0, both(width), both(height), 0,
                              kOverlayRgb565);
    call<AtiSetOverlayPosProc>(kSetOverlayPos, 0, 0);
    call<AtiSetOverlayOnOffProc>(kSetOverlayOnOff, TRUE);
    return true;
  }

  Buffer* begin() override {
    bool idle = false;
    // Waits up to 32 times for at most 100 ms each, about 3.2 s, for the chip to finish; if it is
    // still busy, there is no frame.
    for (int attempt = 0; attempt < kWaitTries && !idle; ++attempt)
      idle = call<AtiWaitCompleteProc>(kWaitComplete, kWaitMilliseconds) != FALSE;
    if (!idle) return nullptr;
    auto* pixels = static_cast<uint8_t*>(call<AtiSetupMemoryTransferProc>(kSetupMemoryTransfer, m_surface));
    if (!pixels) return nullptr;
    m_buffer.pixels = pixels;
    // Marks the transfer open, so end, suspend or the destructor closes it only once.
    m_locked = true;
    return &m_buffer;
  }

  void end(int) override { endTransfer(); }
  void resume() override { call<AtiSetOverlayOnOffProc>(kSetOverlayOnOff, TRUE); }

  // Closes any open transfer before hiding the overlay.
  void suspend() override {
    endTransfer();
    call<AtiSetOverlayOnOffProc>(kSetOverlayOnOff, FALSE);
  }

 private:
  void endTransfer() {
    if (!m_locked) return;
    call<AtiVoidProc>(kTerminateMemoryTransfer);
    m_locked = false;
  }

  std::unique_ptr<LibraryBinding> m_chip;
  AtiSurface m_surface = nullptr;
  bool m_overlay = false;
  bool m_locked = false;
};

}  // namespace

// Probes only the two listed models. It asks only for the two allocation entries, then attaches
// and detaches once; any exception while binding or probing counts as not detected.
bool detectImageon100() {
  logLine("Imageon100: Detect()");
  int model = deviceModel();
  if (model != kModelToshibaE740 && model != kModelToshibaE750) {
    logLine("Imageon100: Not an Imageon100");
    return false;
  }
  try {
    auto chip = bindCoreLink();
    if (!chip->loaded() || !chip->entry<FARPROC>(kAllocateSurface) ||
        !chip->entry<FARPROC>(kAllocOverlay))
      return false;
    if (auto attach = chip->entry<AtiVoidProc>(kProcessAttach)) attach();
    if (auto detach = chip->entry<AtiVoidProc>(kProcessDetach)) detach();
    logLine("Imageon100: Detected");
    return true;
  } catch (...) {
    logLine("Imageon100: *** CAUGHT EXCEPTION ***");
    return false;
  }
}

std::unique_ptr<Driver> makeImageon100Driver() { return std::make_unique<Imageon100Driver>(); }

}  // namespace display
