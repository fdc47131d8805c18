#include "guilib/GUIFont.h"

#include "gamelib/ImageFont.h"
#include "guilib/GUIEngine.h"

namespace tqm::guilib {

using gamelib::ImageFont;

namespace {

// The length of the longest prefix of `s` that with `suffixWidth` more stays within `maxWidth`
// (0 when none does). Glyph advances may be negative, so the widths are not monotonic: every
// prefix is tried, each from the running sum, since a text's width is the sum of its units'.
int32_t longestPrefixFitting(const DPtr<DString>& s, int32_t suffixWidth, int32_t maxWidth) {
  const std::u16string_view units = s->view();
  int64_t width = suffixWidth;
  int32_t kept = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    width += ImageFont::stringWidth(new DString(&units[i], 1));
    if (width <= maxWidth) kept = static_cast<int32_t>(i) + 1;
  }
  return kept;
}

}  // namespace

GUIFont::GUIFont(DPtr<DFont> font, int32_t color)
    : kind(kSystem), systemFont(std::move(font)), color(color) {}

GUIFont::GUIFont(DPtr<ImageFontRef> font) : kind(kImage), imageFont(std::move(font)) {}

GUIFont::~GUIFont() = default;

int32_t GUIFont::getHeight() const {
  if (kind == kSystem) return systemFont->getHeight();
  if (kind == kImage) return ImageFont::getHeight();
  return 0;
}

int32_t GUIFont::stringWidth(DPtr<DString> s) const {
  if (kind == kSystem) return systemFont->stringWidth(s);
  if (kind == kImage) return ImageFont::stringWidth(s);
  return 0;
}

void GUIFont::drawString(DPtr<DGraphics> g, DPtr<DString> s, int32_t x, int32_t y,
                         int32_t anchor, int32_t maxWidth) const {
  if (kind == kSystem) {
    const int32_t savedColor = g->getColor();
    if (color != -1) g->setARGBColor(color | static_cast<int32_t>(0xFF000000u));
    DPtr<DFont> savedFont = g->getFont();
    g->setFont(systemFont);
    g->drawString(s, x, y, anchor);
    g->setFont(savedFont);
    if (color != -1) g->setColor(savedColor);
    return;
  }
  if (kind != kImage) return;
  const GUIRect clip = GUIEngine::getClip(g);
  if (maxWidth == 0) {
    ImageFont::drawStringInClip(g, s, x, y, anchor);
  } else {
    const int32_t fullWidth = ImageFont::stringWidth(s);
    DPtr<DString> suffix = fullWidth > maxWidth ? u"..." : u"";
    const int32_t kept = longestPrefixFitting(s, ImageFont::stringWidth(suffix), maxWidth);
    const DPtr<DString> shown = s->substring(0, kept);
    const int32_t cut = fullWidth - ImageFont::stringWidth(shown);
    ImageFont::drawStringInClip(g, shown + suffix, x + (cut >> 1), y, anchor);
  }
  GUIEngine::setClip(g, clip);
}

}  // namespace tqm::guilib
