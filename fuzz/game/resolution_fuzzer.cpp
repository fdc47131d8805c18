// Arbitrary bytes as the resolution file of a 240x320 screen, read as a start does, then used:
// its search path finds the picture font, a picture, a descriptor and its size among entries
// kept under "r240/". A file without a search path must be reported as damaged by name; one with
// a search path must leave every prefix ending in "/", and a resource must be found exactly when
// a prefix leads to it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "MountedEntries.h"
#include "common/io/DInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/StringManager.h"
#include "projects/gamelib/gamelib/AssetArchive.h"

using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::gamelib::StringManager;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;

namespace {

const std::u16string kFolder = u"r240/";
constexpr int32_t kPrefixesUsed = 4;
const std::string kDescriptor = "back;0;0;4;4\n";
// One glyph, "A", five columns wide.
const std::string kMetrics("\x01\x01\x00\x01" "A\x05", 6);

void check(bool holds) {
  if (!holds) std::abort();
}

// The archive reads '\\' as '/' and its names with or without one leading '/'.
bool prefixLeadsToEntries() {
  for (int32_t i = 0; i < GameLib::s_searchPath->length; ++i) {
    std::u16string prefix(GameLib::s_searchPath[i]->view());
    std::replace(prefix.begin(), prefix.end(), u'\\', u'/');
    if (prefix.starts_with(u'/')) prefix.erase(0, 1);
    if (prefix == kFolder) return true;
  }
  return false;
}

// Reads what the stream holds, at most a little more than the descriptor.
std::string contentOf(const DPtr<tqm::io::DInputStream>& stream) {
  std::string bytes;
  for (int32_t c = stream->read(); c >= 0 && bytes.size() <= kDescriptor.size(); c = stream->read())
    bytes += static_cast<char>(c);
  return bytes;
}

void useSearchPath() {
  for (int32_t i = 0; i < GameLib::s_searchPath->length; ++i)
    check(GameLib::s_searchPath[i]->endsWith(u"/"));
  const bool found = prefixLeadsToEntries();

  // Loading starts the tables afresh.
  ImageFont::s_useSystemFont = false;
  ImageFont::loadFonts(nullptr, u"", false);
  check((ImageFont::s_fontCount > 0 && ImageFont::s_images[0]) == found);
  ImageFont::stringWidth(u"AA");

  check(static_cast<bool>(GameLib::loadImage(u"/img/back")) == found);
  const DPtr<DString> entry = GameLib::resourceEntry(u"/font_0.dat");
  // The descriptor is found in the archive, or, failing that, as a file beside the program,
  // which holds none.
  DPtr<tqm::io::DInputStream> descriptor = GameLib::loadResource(u"/img/back.pack.txt");
  check(static_cast<bool>(descriptor) == found);
  if (found) {
    check(contentOf(descriptor) == kDescriptor);
    check(GameLib::getResourceSize(entry) == static_cast<int32_t>(kMetrics.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzInput(data, 0);  // for the debug lines it silences
  static const std::string strip = plainPng(8, 6, 0xFFFFFFFF);
  static const std::string picture = plainPng(4, 4, 0xFF102030);
  MountedEntries archive({{"240x320.dat", std::string(reinterpret_cast<const char*>(data), size)},
                          {"r240/font_0.png", strip},
                          {"r240/font_0.dat", kMetrics},
                          {"r240/img/back.png", picture},
                          {"r240/img/back.pack.txt", kDescriptor}});
  ScreenCanvas::s_screenWidth = 240;
  ScreenCanvas::s_screenHeight = 320;
  GameLib::s_damagedEntry = nullptr;
  const char16_t separator = StringManager::s_separator;
  try {
    GameLib::readSearchPath();
  } catch (const DExceptionBase& e) {
    if (!e.matches(tqm::lang::DExceptionCode::Any)) throw;
    check(GameLib::s_damagedEntry && GameLib::s_damagedEntry->equals(u"240x320.dat"));
    GameLib::s_searchPath = nullptr;
  }
  check(StringManager::s_separator == separator);
  // Each prefix costs every look-up of a missing resource a file probe; past a few, more only
  // repeat the same steps.
  if (GameLib::s_searchPath && GameLib::s_searchPath->length <= kPrefixesUsed) useSearchPath();
  GameLib::s_searchPath = nullptr;
  GameLib::s_damagedEntry = nullptr;
  return 0;
}
