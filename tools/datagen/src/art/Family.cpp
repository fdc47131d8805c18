/*
 * Builds the layout families from the shared resolution table. Rows that share a folder merge into
 * one family that collects their screen sizes. A new folder takes its art section by the folder
 * name without its last character, and its unit from that section.
 */
#include "art/Family.h"

#include <algorithm>
#include <cmath>

#include "art/PackInventory.h"

namespace datagen::art {

int Family::paddleWidth(int step) const {
  // `step` must index `kPaddleUnits`. The result is one pixel less than the rounded length.
  return int(std::lround(kPaddleUnits[step] * unit)) - 1;
}

Size Family::largestScreen() const {
  Size big;
  // Width and height are maximised separately, so the result may match no single screen.
  for (const Size& s : screens) big = {std::max(big.w, s.w), std::max(big.h, s.h)};
  return big;
}

std::vector<Family> familiesFrom(const ArtSections& sizes, Report& report) {
  std::vector<Family> out;
  for (const auto& r : zelvar::kResolutionFamilies) {
    std::string folder = r.folder;
    auto same = std::find_if(out.begin(), out.end(), [&](const Family& f) { return f.folder == folder; });
    if (same != out.end()) {
      same->screens.push_back({r.width, r.height});
      continue;
    }
    // For example, folder "r240/" looks up the section "r240".
    auto section = sizes.find(folder.substr(0, folder.size() - 1));
    if (section == sizes.end()) {
      // A failed family is reported and left out, and later rows with that folder retry the
      // lookup.
      report.fail("data/art/families.txt", folder, "no section for this layout family");
      continue;
    }
    Family f;
    f.folder = folder;
    f.screens = {{r.width, r.height}};
    f.logicalWidth = r.logicalWidth;
    f.logicalHeight = r.logicalHeight;
    f.fontHeight = r.fontHeight;
    f.art = &section->second;
    f.unit = f.art->number("unit");
    out.push_back(f);
  }
  return out;
}

}  // namespace datagen::art
