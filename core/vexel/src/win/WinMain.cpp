/*
 * WinMain first sets process-wide state: the out-of-memory handler, reuse of freed heap blocks,
 * the optional libraries and round-toward-zero floating point. It then fills one DStringManager
 * from engine.ini and sets the command-line pairs into the same table afterwards. The table goes
 * to createAndRunEngine, which reads the screen size and graphics system from it before the engine
 * runs. The libraries are unbound only after createAndRunEngine returns.
 */
#include "win/WinMain.h"

#include <cfenv>
#include <memory>
#include <new>

#include "common/lang/DExceptionBase.h"
#include "platform/display.h"
#include "platform/notices.h"
#include "win/AllocError.h"
#include "win/CommandLine.h"
#include "win/GameEngine.h"
#include "win/HeapReuse.h"
#include "win/HostLibraries.h"
#include "win/HostLog.h"
#include "platform/text.h"
#include "win/io/DFileInputStream.h"
#include "win/lang/DSystemHost.h"

namespace tqm::host {

namespace {

using lang::DExceptionBase;
using lang::DPtr;
using lang::DString;

constexpr int32_t kEncoding8Bit = 0;

DPtr<DString> stringOf(std::u16string_view text) {
  return new DString(text.data(), static_cast<int32_t>(text.size()));
}

// "engine.ini" in the program's folder, its keys upper-cased; a missing or broken file leaves
// what was read before the failure.
void readEngineIni(DStringManager& config) {
  try {
    config.parseText(u"engine.ini", io::DFileInputStream::open(u"engine.ini", false), kEncoding8Bit,
                     true, true);
    // A missing LOG key gives -1 and leaves the level unchanged; LOG set to 2 makes the level 2.
    if (int32_t level = config.getInt(u"LOG", -1); level >= 0) hostLogLevel() = level;
  } catch (const DExceptionBase&) {
  }
}

struct ScreenSetup {
  int32_t width = -1;
  int32_t height = -1;
  bool raster = true;
};

ScreenSetup screenSetup(DStringManager& config) {
  ScreenSetup setup;
  try {
    // fullscreen defaults to on. The configured size is used only when fullscreen is 0 and both
    // dimensions are positive. For example, fullscreen 0 with RESOLUTION 240 by 0 still gives the
    // whole screen.
    const bool fullScreen = config.getInt(u"fullscreen", 1) != 0;
    auto [width, height] = config.getDimension(u"RESOLUTION");
    if (width > 0) setup.width = width;
    if (height > 0) setup.height = height;
    if (fullScreen || setup.width < 1 || setup.height < 1) {
      setup.width = GetSystemMetrics(SM_CXSCREEN);
      setup.height = GetSystemMetrics(SM_CYSCREEN);
    }
    // Compared case-blind. Only OPENGL_ES turns the rasterizer off; any other value keeps the
    // default true.
    DPtr<DString> system = config.getStringOrKey(u"GRAPHICSYSTEM");
    if (platform::text::equalsIgnoringCase(system->view(), u"RAZTERIZER"))
      setup.raster = true;
    else if (platform::text::equalsIgnoringCase(system->view(), u"OPENGL_ES"))
      setup.raster = false;
  } catch (const DExceptionBase&) {
  }
  // Left before the size was settled: the screen's.
  if (setup.width < 1 || setup.height < 1) {
    setup.width = GetSystemMetrics(SM_CXSCREEN);
    setup.height = GetSystemMetrics(SM_CYSCREEN);
  }
  return setup;
}

}  // namespace

void createAndRunEngine(HINSTANCE instance, DPtr<DStringManager> config) {
  const ScreenSetup setup = screenSetup(*config);
  try {
    // Held so that it is destroyed, its sound device and messaging closed, however the run
    // ends.
    auto engine = std::make_unique<GameEngine>(config);
    engine->run(instance, setup.width, setup.height, setup.raster);
  } catch (const DExceptionBase&) {
  } catch (...) {
    // Exceptions of the runtime's own base type end the run without a message; any other exception
    // shows this box.
    MessageBoxW(nullptr, u"Run - unknown exception!", u"Error!", MB_ICONSTOP);
  }
}

}  // namespace tqm::host

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  using namespace tqm::host;
  std::set_new_handler(onOutOfMemory);
  keepFreedBlocksForReuse();
  bindHostLibraries();
  // Set before the engine is created, so later floating-point results on this thread round toward
  // zero.
  std::fesetround(FE_TOWARDZERO);
  tqm::lang::DPtr<DStringManager> config = new DStringManager();
  readEngineIni(*config);
  // The copy is taken before parseCommandLine, which tokenises the text in place.
  tqm::lang::systemHost().commandLine = commandLineCopy(commandLine ? commandLine : u"");
  if (commandLine)
    parseCommandLine(commandLine, [&](std::u16string_view key, std::u16string_view value) {
      // Key and value are copied into new DStrings because the views point into the command line's
      // own buffer.
      config->setString(stringOf(key), stringOf(value));
    });
  createAndRunEngine(instance, config);
  unbindHostLibraries();
  return 0;
}
