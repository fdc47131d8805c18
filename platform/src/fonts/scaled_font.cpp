/*
 * Builds a pixel-sized font from a LOGFONTW on top of FreeType. The constructor finds the file
 * through findFaceFile, opens its face from a process-wide FaceCache, turns lfHeight into an em
 * size, then derives ascent, descent, widths and underline rows in whole pixels. advance and glyph
 * both go through load. load sets the pixel size on the shared face, loads the character and
 * applies a made-up italic slant or bold widening. Faces are shared by every ScaledFont of the
 * same file, so each load sets its own size again, and glyph data lasts only until the next load.
 */
#include "scaled_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace platform::fonts {

namespace {

// lfHeight 0 and the largest em the renderer makes (a glyph cell is em-sized bytes squared).
constexpr int kDefaultEm = 12;
constexpr int kMaxEm = 2048;
// Slant of a made-up italic: about 12 degrees, in 16.16.
constexpr FT_Fixed kItalicShear = 0x3604;

// One FreeType library and one face per file for the whole run.
class FaceCache {
 public:
  FaceCache() {
    // A failed initialization leaves the library null, so open then yields only null faces.
    if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  }
  ~FaceCache() {
    for (auto& entry : m_faces)
      if (entry.second) FT_Done_Face(entry.second);
    if (m_library) FT_Done_FreeType(m_library);
  }
  FaceCache(const FaceCache&) = delete;
  FaceCache& operator=(const FaceCache&) = delete;

  // Failures are stored as null too, so a missing or broken file is tried only once.
  FT_Face open(const std::string& path) {
    auto known = m_faces.find(path);
    if (known != m_faces.end()) return known->second;
    FT_Face face = nullptr;
    if (!m_library || path.empty() || FT_New_Face(m_library, path.c_str(), 0, &face) != 0)
      face = nullptr;
    return m_faces[path] = face;
  }

 private:
  FT_Library m_library = nullptr;
  std::map<std::string, FT_Face> m_faces;
};

FaceCache& faces() {
  static FaceCache cache;
  return cache;
}

// Whole pixels of a font-unit distance at `em` pixels per em, rounded to nearest.
int toPixels(int64_t units, int em, int unitsPerEm) {
  // Rounds half away from zero. Example: 1000 units at em 12 with 2048 units per em gives (12000 +
  // 1024) / 2048 = 6, and -1000 gives -6.
  int64_t scaled = units * em;
  return static_cast<int>((scaled >= 0 ? scaled + unitsPerEm / 2 : scaled - unitsPerEm / 2) /
                          unitsPerEm);
}

struct VerticalExtent {
  int64_t ascent;
  int64_t descent;
};

// The cell is the Windows ascent and descent of the OS/2 table, else the horizontal header's.
VerticalExtent cellOf(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // A zero sum means the OS/2 table carries no Windows metrics. FreeType's descender is negative,
  // so it is negated to give a positive depth.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
  return {face->ascender, -static_cast<int64_t>(face->descender)};
}

// As in LOGFONT, a negative height is the em, a positive one is the whole cell, and zero means the
// default. Example: height 16, 2048 units per em, cell 2500 units gives (32768 + 1250) / 2500 = 13
// pixels per em. The result is clamped to 1..kMaxEm.
int emFor(LONG height, FT_Face face) {
  int64_t em = kDefaultEm;
  if (height < 0) {
    em = -static_cast<int64_t>(height);
  } else if (height > 0) {
    VerticalExtent cell = cellOf(face);
    int64_t cellUnits = std::max<int64_t>(cell.ascent + cell.descent, 1);
    em = (static_cast<int64_t>(height) * face->units_per_EM + cellUnits / 2) / cellUnits;
  }
  return static_cast<int>(std::clamp<int64_t>(em, 1, kMaxEm));
}

std::u16string_view faceNameOf(const LOGFONTW& font) {
  // lfFaceName need not be null-terminated, so the search stops at LF_FACESIZE.
  const WCHAR* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0');
  return {font.lfFaceName, static_cast<size_t>(end - font.lfFaceName)};
}

}  // namespace

ScaledFont::ScaledFont(const LOGFONTW& font)
    : m_file(findFaceFile(faceNameOf(font), font.lfWeight >= FW_BOLD, font.lfItalic != 0)),
      m_underlined(font.lfUnderline != 0) {
  m_face = faces().open(m_file.path);
  // units_per_EM 0 would divide by zero in toPixels. A null face leaves every metric 0, and
  // advance and glyph return empty.
  if (!m_face || m_face->units_per_EM == 0) {
    m_face = nullptr;
    return;
  }
  m_em = emFor(font.lfHeight, m_face);
  VerticalExtent cell = cellOf(m_face);
  m_ascent = scaled(cell.ascent);
  m_descent = scaled(cell.descent);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
  // With no OS/2 table, the average width is taken as half the em.
  m_averageWidth = os2 ? scaled(os2->xAvgCharWidth) : m_em / 2;
  // A made-up bold is one pixel wider, matching the advance added in load.
  m_maxWidth = scaled(m_face->max_advance_width) + (m_file.synthesizeBold ? 1 : 0);
  m_underlineRows = std::max(scaled(m_face->underline_thickness), 1);
  // FreeType's underline_position is negative below the baseline, so subtracting it moves down
  // from the cell top. The thickness is centred on that line, then kept inside the cell.
  m_underlineTop = m_ascent - scaled(m_face->underline_position) - m_underlineRows / 2;
  m_underlineTop = std::max(std::min(m_underlineTop, height() - m_underlineRows), 0);
}

int ScaledFont::scaled(long fontUnits) const {
  return toPixels(fontUnits, m_em, m_face->units_per_EM);
}

bool ScaledFont::load(char16_t code) {
  // The face is shared, so its size is set on every load for this font's own em.
  if (!m_face || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(m_em)) != 0) return false;
  if (FT_Load_Char(m_face, code, FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = m_face->glyph;
  // Non-outline glyphs are returned untouched, since the shear and emboldening apply only to
  // outlines.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
  if (m_file.synthesizeItalic) {
    // 16.16 matrix with xx = yy = 1.0 and xy = the shear: x' = x + shear * y, so points higher
    // above the baseline move further right.
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (m_file.synthesizeBold) {
    // One pixel wider, as a made-up bold is on the device.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    slot->advance.x += 64;
  }
  return true;
}

int ScaledFont::advance(char16_t code) {
  if (!load(code)) return 0;
  // A 26.6 advance rounded to the nearest whole pixel.
  return static_cast<int>((m_face->glyph->advance.x + 32) >> 6);
}

GlyphCoverage ScaledFont::glyph(char16_t code) {
  if (!load(code)) return {};
  FT_GlyphSlot slot = m_face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
  const FT_Bitmap& bitmap = slot->bitmap;
  // Only 8-bit grey bitmaps with rows stored top-down (non-negative pitch) are accepted, since
  // drawGlyph walks rows downward by pitch.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return {};
  return {slot->bitmap_left,
          slot->bitmap_top,
          static_cast<int>(bitmap.width),
          static_cast<int>(bitmap.rows),
          bitmap.pitch,
          bitmap.buffer};
}

}  // namespace platform::fonts
