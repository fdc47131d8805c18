#pragma once
// The graphics runtime as the engine sets it up, for the lifetime of the object: the raster
// library started, the raster image factory installed, fonts rendered from DejaVu Sans (the
// same glyphs on every machine) and font caches that start and end empty.
#include "platform/gdi_text.h"
#include "raster/RasterLibrary.h"
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"
#include "win/microedition/lcdui/DFont.h"

class GraphicsScope {
 public:
  GraphicsScope() {
    rasterInit();
    platform::pinFontFace(u"DejaVu Sans");
    tqm::microedition::lcdui::DFont::releaseAll();
    tqm::microedition::lcdui::DImageFactoryRaz::install();
  }
  ~GraphicsScope() {
    tqm::microedition::lcdui::DImageFactory::setInstance(nullptr);
    tqm::microedition::lcdui::DFont::releaseAll();
    platform::pinFontFace(nullptr);
    rasterShutdown();
  }
  GraphicsScope(const GraphicsScope&) = delete;
  GraphicsScope& operator=(const GraphicsScope&) = delete;
};
