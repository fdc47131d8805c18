#pragma once
// Reads a painted screen back from its recorded drawing calls: the texts as the bitmap font set
// them (glyph by glyph, with the ink each glyph leaves) and the pictures around them, and names
// what a reader would trip over: text off the screen or cut by its clip, text outside the page's
// text area, texts over each other, text running under or across a picture, and word gaps that
// do not read as spaces.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "support/Narrow.h"
#include "support/RecordingGraphics.h"
#include "win/microedition/lcdui/DFont.h"

namespace layout_check {

struct Box {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t right() const { return x + w; }
  int32_t bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  Box meet(const Box& o) const {
    const int32_t l = std::max(x, o.x), t = std::max(y, o.y);
    return {l, t, std::min(right(), o.right()) - l, std::min(bottom(), o.bottom()) - t};
  }
  bool overlaps(const Box& o) const { return !meet(o).empty(); }
  bool holds(const Box& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  Box joined(const Box& o) const {
    if (empty()) return o;
    const int32_t l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

struct SetGlyph {
  char16_t unit;
  Box ink;   // on the screen, before clipping
  Box clip;  // what the drawing let through
};

struct SetText {
  std::u16string text;
  std::vector<SetGlyph> glyphs;  // with ink only; spaces are in `text`
  std::vector<size_t> spacesBefore;  // per glyph: spaces between it and the previous glyph
  Box ink;
  size_t order = 0;  // index of its first call
  bool systemFont = false;
};

struct Picture {
  tqm::microedition::lcdui::DImage* image;
  bool opaque;  // drawn without its transparency
  Box box;  // as drawn: image rectangle within the clip
  int32_t sourceX, sourceY;  // the image's pixel under the box's corner
  size_t order;
};

struct Fault {
  std::string kind;
  std::u16string text;
  std::string detail;
  Box where;
};

// The bitmap font's strip: per glyph its cell in the strip and the box of its seen ink.
class StripInk {
 public:
  StripInk() {
    using tqm::gamelib::ImageFont;
    if (ImageFont::s_fontCount < 1) return;
    m_strip = ImageFont::s_images[0];
    m_charset = std::u16string(ImageFont::s_charsets[0]->view());
    const int32_t height = m_strip->getHeight();
    const int32_t width = m_strip->getWidth();
    tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(width * height);
    m_strip->getRGB(argb, 0, width, 0, 0, width, height);
    for (size_t j = 0; j <= m_charset.size(); ++j)
      m_offsets.push_back(ImageFont::s_glyphOffsets[0][static_cast<int32_t>(j)]);
    for (size_t j = 0; j < m_charset.size(); ++j) {
      Box ink{};
      for (int32_t x = m_offsets[j]; x < m_offsets[j + 1] && x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
          if (static_cast<uint32_t>(argb->data[y * width + x]) >> 24 >= 128)
            ink = ink.joined({x - m_offsets[j], y, 1, 1});
      m_ink.push_back(ink);
    }
    m_spacing = ImageFont::s_letterSpacing;
    m_space = ImageFont::s_glyphWidths[0][0] + m_spacing;
  }
  const void* image() const { return m_strip.get(); }
  // The glyph whose cell holds strip column x.
  std::optional<size_t> glyphAt(int32_t x) const {
    for (size_t j = 0; j + 1 < m_offsets.size(); ++j)
      if (x >= m_offsets[j] && x < m_offsets[j + 1]) return j;
    return std::nullopt;
  }
  int32_t offset(size_t j) const { return m_offsets[j]; }
  int32_t advance(size_t j) const { return m_offsets[j + 1] - m_offsets[j] + m_spacing; }
  Box ink(size_t j) const { return m_ink[j]; }
  char16_t unit(size_t j) const { return m_charset[j]; }
  int32_t space() const { return m_space; }

 private:
  tqm::lang::DPtr<tqm::microedition::lcdui::DImage> m_strip;
  std::u16string m_charset;
  std::vector<int32_t> m_offsets;
  std::vector<Box> m_ink;
  int32_t m_spacing = 0;
  int32_t m_space = 0;
};

// The box of something w x h drawn at the call's anchor point.
inline Box anchoredBox(const DrawCall& call, int32_t w, int32_t h) {
  int32_t x = call.x, y = call.y;
  if (call.anchor & 1) x -= w / 2;
  if (call.anchor & 8) x -= w;
  if (call.anchor & 2) y -= h / 2;
  if (call.anchor & 32) y -= h;
  return {x, y, w, h};
}

// What the call's clip lets through.
inline Box clipOf(const DrawCall& call) { return {call.clipX, call.clipY, call.clipWidth, call.clipHeight}; }

// The part of a picture the call shows: its box within the clip.
inline Box shownBox(const DrawCall& call) { return anchoredBox(call, call.width, call.height).meet(clipOf(call)); }

// A system-font text's box.
inline Box systemTextBox(const DrawCall& call) {
  auto font = tqm::microedition::lcdui::DFont::getDefaultFont();
  return anchoredBox(call, font->stringWidth(tqm::lang::DPtr<tqm::lang::DString>(call.text.c_str())),
                     font->getHeight());
}

struct Reading {
  std::vector<SetText> texts;
  std::vector<Picture> pictures;
};

// Texts and pictures in drawing order. A glyph continues the text before it when it stands on
// the same line where the pen left off, give or take whole spaces.
inline Reading readCalls(const std::vector<DrawCall>& calls, const StripInk& font) {
  Reading out;
  int32_t penX = 0, penY = 0;
  bool open = false;
  for (size_t i = 0; i < calls.size(); ++i) {
    const DrawCall& call = calls[i];
    const Box clip = clipOf(call);
    if (call.kind == DrawCall::Text) {
      SetText text{call.text, {}, {}, systemTextBox(call), i, true};
      out.texts.push_back(text);
      open = false;
      continue;
    }
    if (call.kind != DrawCall::Image && call.kind != DrawCall::Opaque) continue;
    if (call.image != font.image()) {
      const Box drawn = anchoredBox(call, call.width, call.height);
      const Box box = shownBox(call);
      auto* image = static_cast<tqm::microedition::lcdui::DImage*>(const_cast<void*>(call.image));
      if (!box.empty())
        out.pictures.push_back({image, call.kind == DrawCall::Opaque, box, box.x - drawn.x, box.y - drawn.y, i});
      open = false;
      continue;
    }
    if (clip.empty()) continue;  // a glyph clipped away entirely
    const auto j = font.glyphAt(clip.x - call.x);
    if (!j) continue;
    const int32_t cellX = call.x + font.offset(*j);
    size_t spaces = 0;
    bool continues = open && call.y == penY && cellX >= penX;
    if (continues && font.space() > 0) {
      spaces = static_cast<size_t>((cellX - penX) / font.space());
      continues = (cellX - penX) % font.space() == 0;
    } else if (continues) {
      continues = cellX == penX;
    }
    if (!continues) {
      out.texts.push_back({u"", {}, {}, {}, i, false});
      spaces = 0;
    }
    SetText& text = out.texts.back();
    text.text.append(spaces, u' ');
    text.text += font.unit(*j);
    const Box ink = font.ink(*j);
    if (!ink.empty()) {
      const Box onScreen{cellX + ink.x, call.y + ink.y, ink.w, ink.h};
      text.glyphs.push_back({font.unit(*j), onScreen, clip});
      text.spacesBefore.push_back(spaces);
      text.ink = text.ink.joined(onScreen);
    }
    penX = cellX + font.advance(*j);
    penY = call.y;
    open = true;
  }
  return out;
}

// Whether the picture leaves seen pixels inside `area`.
inline bool coversAny(const Picture& picture, const Box& area) {
  const Box part = picture.box.meet(area);
  if (part.empty()) return false;
  if (picture.opaque) return true;
  tqm::lang::DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(part.w * part.h);
  picture.image->getRGB(argb, 0, part.w, picture.sourceX + part.x - picture.box.x,
                        picture.sourceY + part.y - picture.box.y, part.w, part.h);
  for (int32_t i = 0; i < argb->length; ++i)
    if (static_cast<uint32_t>(argb->data[i]) >> 24 >= 128) return true;
  return false;
}

// Whether any glyph of one text leaves ink on a glyph of the other (the same glyph drawn again
// in the same place, as a highlight does, does not count); a system-font text counts by its box.
inline bool textsMeet(const SetText& a, const SetText& b) {
  if (!a.ink.overlaps(b.ink)) return false;
  if (a.systemFont || b.systemFont) return true;
  return std::ranges::any_of(a.glyphs, [&](const SetGlyph& mine) {
    return std::ranges::any_of(b.glyphs, [&](const SetGlyph& theirs) {
      const bool redrawn = mine.unit == theirs.unit && mine.ink.x == theirs.ink.x && mine.ink.y == theirs.ink.y;
      return !redrawn && mine.ink.overlaps(theirs.ink);
    });
  });
}

// The ink of the first glyph that shows on a seen pixel of the picture; a system-font text
// counts by its box.
inline std::optional<Box> inkOn(const SetText& text, const Picture& picture) {
  if (text.systemFont) return coversAny(picture, text.ink) ? std::optional(text.ink) : std::nullopt;
  for (const SetGlyph& glyph : text.glyphs)
    if (coversAny(picture, glyph.ink.meet(glyph.clip))) return glyph.ink;
  return std::nullopt;
}

// Across each space, the gap between the ink of the letters around it against the widest gap
// between two letters of the words on either side. Nothing when the space reads.
inline std::optional<std::string> narrowWordGap(const SetText& text) {
  const auto& g = text.glyphs;
  for (size_t i = 1; i < g.size(); ++i) {
    if (text.spacesBefore[i] == 0) continue;
    int32_t widestLetterGap = 1;
    for (size_t k = i; k-- > 1 && text.spacesBefore[k] == 0;)
      widestLetterGap = std::max(widestLetterGap, g[k].ink.x - g[k - 1].ink.right());
    for (size_t k = i + 1; k < g.size() && text.spacesBefore[k] == 0; ++k)
      widestLetterGap = std::max(widestLetterGap, g[k].ink.x - g[k - 1].ink.right());
    const int32_t wordGap = g[i].ink.x - g[i - 1].ink.right();
    if (wordGap < 2 * widestLetterGap)
      return "a word gap of " + std::to_string(wordGap) + " px against letter gaps of " +
             std::to_string(widestLetterGap) + " px";
  }
  return std::nullopt;
}

// Text set flush with an edge may reach past it by the overlap of the glyphs' rims.
inline constexpr int32_t kRim = 2;

inline Box grown(const Box& b, int32_t by) { return {b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by}; }

// What the screen, `width` x `height`, shows wrongly; `textArea` for pages whose frame has one.
// Pictures as large as a third of the screen are backgrounds and panels, which text stands on;
// a text wholly inside a smaller picture drawn before it is that picture's label.
inline std::vector<Fault> checkScreen(const Reading& screen, int32_t width, int32_t height,
                                      std::optional<Box> textArea) {
  std::vector<Fault> faults;
  const Box whole{0, 0, width, height};
  auto add = [&](const char* kind, const SetText& text, std::string detail, Box where) {
    faults.push_back({kind, text.text, std::move(detail), where});
  };
  auto large = [&](const Picture& p) { return p.box.w * p.box.h * 3 >= width * height; };
  for (size_t a = 0; a < screen.texts.size(); ++a) {
    const SetText& text = screen.texts[a];
    if (!whole.holds(text.ink)) add("off the screen", text, "", text.ink);
    const auto cut = std::ranges::find_if(text.glyphs, [&](const SetGlyph& glyph) {
      return whole.holds(glyph.ink) && !glyph.clip.holds(glyph.ink);
    });
    if (cut != text.glyphs.end()) add("cut by its clip", text, "", cut->ink);
    // The picture the text is the label of: what lies below that picture is covered by it.
    const Picture* plate = nullptr;
    for (const Picture& p : screen.pictures)
      if (!large(p) && p.order < text.order && p.box.holds(text.ink)) plate = &p;
    if (textArea && !plate && !grown(*textArea, kRim).holds(text.ink))
      add("outside the text area", text,
          "(area " + std::to_string(textArea->x) + "," + std::to_string(textArea->y) + " " +
              std::to_string(textArea->w) + "x" + std::to_string(textArea->h) + ")",
          text.ink);
    for (size_t b = a + 1; b < screen.texts.size(); ++b)
      if (textsMeet(text, screen.texts[b]))
        add("overlaps another text", text, narrow(screen.texts[b].text),
            text.ink.meet(screen.texts[b].ink));
    for (const Picture& picture : screen.pictures) {
      if (large(picture) || (plate && picture.order <= plate->order)) continue;
      if (const auto ink = inkOn(text, picture))
        add(picture.order > text.order ? "under a picture" : "across a picture's edge", text,
            "(picture at " + std::to_string(picture.box.x) + "," + std::to_string(picture.box.y) + " " +
                std::to_string(picture.box.w) + "x" + std::to_string(picture.box.h) + ")",
            ink->meet(picture.box));
    }
    if (const auto gap = narrowWordGap(text)) add("word gap", text, *gap, text.ink);
  }
  return faults;
}

}  // namespace layout_check
