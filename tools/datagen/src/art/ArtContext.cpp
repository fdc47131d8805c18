/*
 * Looks a colour up by palette section and key. A missing section is reported against the palette
 * file and yields a fixed fallback colour.
 */
#include "art/Artwork.h"

namespace datagen::art {

Rgb ArtContext::colour(const std::string& section, const std::string& key) const {
  auto it = palette.find(section);
  if (it == palette.end()) {
    report.fail("data/art/palette.txt", section + "." + key, "missing");
    return rgb(0x808080);
  }
  return it->second.colour(key);
}

}  // namespace datagen::art
