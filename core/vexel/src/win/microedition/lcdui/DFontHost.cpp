/*
 * Holds the shared font host record and chooses the renderer on each call.
 */
#include "win/microedition/lcdui/DFontHost.h"

#include "win/microedition/lcdui/GdiFontRenderer.h"

namespace tqm::microedition::lcdui {

DFontHost& fontHost() {
  static DFontHost host;
  return host;
}

DFontRenderer& fontRenderer() {
  static GdiFontRenderer gdi;
  DFontRenderer* chosen = fontHost().renderer;
  // A renderer placed in the host is used from the next call on.
  return chosen ? *chosen : gdi;
}

}  // namespace tqm::microedition::lcdui
