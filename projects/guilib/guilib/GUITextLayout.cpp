// Line layout and painting of the chunk tree.
#include <algorithm>

#include "common/lang/DExceptionBase.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIText.h"

namespace tqm::guilib {

using microedition::lcdui::DImage;
namespace Code = lang::DExceptionCode;

namespace {

// Words, inline animations and inline images are the chunks that go on a line; the layout loop
// handles every other kind itself, either switching the font or ending the line being gathered.
bool isItem(int32_t kind) {
  return kind == ChunkKind::Word || kind == ChunkKind::Anim || kind == ChunkKind::Image;
}

// The room a placed float takes from the lines whose top is not below its bottom.
struct Float {
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace

// room is the width still free between left and right, width is the sum of the placed items and
// their gaps, and wrapped marks a line that ended because the next item did not fit.
struct GUIText::Line {
  int32_t y = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t right = 0;
  int32_t width = 0;
  int32_t room = 0;
  bool wrapped = false;
};

// Alignment 0 starts at line.left, 1 puts the items flush against line.right, and 2 centres them
// between left and right. Justify (3) spreads only a wrapped line of two or more items by sharing
// its leftover room among the gaps; for example, room 30 over 4 items adds 10 to each gap. Any
// other line under justify starts at the left.
void GUIText::placeLine(const Line& line, const std::vector<GUITextChunk*>& items, int32_t gap,
                        int32_t hAlign, int32_t vAlign) {
  int32_t x = line.left;
  if (hAlign == 1) x = clampToInt(int64_t{line.right} - line.width);
  if (hAlign == 2) x = clampToInt((int64_t{line.right} - line.width + line.left) >> 1);
  int32_t step = gap;
  if (hAlign == 3 && line.wrapped && items.size() > 1)
    step = clampToInt(gap + int64_t{line.room} / static_cast<int64_t>(items.size() - 1));
  for (GUITextChunk* item : items) {
    item->x = x;
    item->y = line.y;
    // Vertical alignment 4 puts the item at the bottom of the line and 8 centres it in the line
    // height; any other value keeps it at the top.
    if (vAlign == 4) item->y = clampToInt(int64_t{line.y} + line.height - item->height);
    if (vAlign == 8) item->y = clampToInt(line.y + ((int64_t{line.height} - item->height) >> 1));
    x = clampToInt(int64_t{x} + item->width + step);
  }
}

// Lays out one block's children for the given width and returns the block's height. Floats are
// placed first, then lines are filled greedily. When top is set, it also records endX and endY,
// the truncation cut and the overflow state.
int32_t GUIText::layoutChunks(GUITextChunk* block, int32_t width, bool top) {
  const DPtr<GUIFont> base = baseFont();
  if (!base) lang::throwException(Code::NullPointer, u"GUIText", 566);
  // The gap is a space's width in the base font, even on lines set in another font.
  const int32_t gap = base->stringWidth(u" ");
  DPtr<GUIFont> current = base;
  // Horizontal alignment starts from the low two bits of the text's own alignment, and vertical
  // alignment starts at top.
  int32_t hAlign = alignment & 3;
  int32_t vAlign = 0;
  const int32_t count = block->childCount();

  // Only the last left float and the last right float in the block are kept. Each one reserves its
  // width on the lines whose top is at or above its height.
  Float leftFloat, rightFloat;
  for (int32_t i = 0; i < count; ++i) {
    GUITextChunk* chunk = block->childAt(i);
    if (chunk->kind != ChunkKind::FloatAnim && chunk->kind != ChunkKind::FloatImage) continue;
    // Only a float aligned left or right is placed; any other alignment, a vertical one
    // included, leaves it where it is and indents nothing.
    if (chunk->align == 0) {
      chunk->x = 0;
      chunk->y = 0;
      leftFloat = {chunk->width, chunk->height};
    } else if (chunk->align == 1) {
      chunk->x = clampToInt(int64_t{width} - chunk->width);
      chunk->y = 0;
      rightFloat = {chunk->width, chunk->height};
    }
  }

  int32_t y = 0;
  int32_t lastHeight = 0;
  bool closed = true;
  int32_t lineNumber = 0;
  std::vector<GUITextChunk*> items;
  int32_t i = 0;
  while (i < count) {
    Line line;
    line.y = y;
    // For example, with a left float of 40 by 30, lines at y 0 and y 30 start at x 40 and a line
    // at y 31 starts at 0.
    line.left = y <= leftFloat.height ? leftFloat.width : 0;
    line.right = clampToInt(int64_t{width} - (y <= rightFloat.height ? rightFloat.width : 0));
    line.room = clampToInt(int64_t{line.right} - line.left);
    // A line starts with the current font's height plus lineSpacing, so a line without items still
    // takes one font line.
    line.height = current->getHeight() + lineSpacing;
    // On the top block's truncation line, room for the marker and one gap is held back.
    const bool truncating = top && lineNumber == m_truncateLine;
    if (truncating) line.room = clampToInt(int64_t{line.room} - m_markerWidth - gap);
    items.clear();
    int32_t j = i;
    // Gathers items until one does not fit or a chunk of another kind ends the line. A font chunk
    // switches the current font, back to the base font when its object is null, and is skipped.
    for (; j < count; ++j) {
      GUITextChunk* chunk = block->childAt(j);
      if (chunk->kind == ChunkKind::Font) {
        current = chunk->object ? lang::staticPtrCast<GUIFont>(chunk->object) : base;
        continue;
      }
      // A word takes the font that is current at its first layout and is measured then; a word
      // that already has a font keeps it in later layouts.
      if (chunk->kind == ChunkKind::Word && !chunk->font) {
        chunk->font = current;
        measureChunk(chunk);
      }
      if (!isItem(chunk->kind)) break;
      // A token value that is not text shows nothing.
      if (chunk->kind == ChunkKind::Word && !chunk->object) continue;
      // The first item always goes on the line, even when it is wider than the room. Otherwise an
      // over-wide word would leave the line empty and i would not advance.
      if (!items.empty() && line.room < chunk->width) {
        line.wrapped = true;
        break;
      }
      // Each item is charged its width plus a trailing gap, and the last gap is taken back below.
      // For example, words of 20 and 30 with a gap of 5 give width 55, then 50.
      line.room = clampToInt(int64_t{line.room} - chunk->width - gap);
      line.width = clampToInt(int64_t{line.width} + chunk->width + gap);
      line.height = std::max(line.height, chunk->height);
      items.push_back(chunk);
    }
    if (line.width > 0) {
      line.width = clampToInt(int64_t{line.width} - gap);
      line.room = clampToInt(int64_t{line.room} + gap);
    }
    // contentWidth only grows here; it keeps the widest line seen.
    contentWidth = std::max(contentWidth, line.width);
    placeLine(line, items, gap, hAlign, vAlign);
    closed = false;
    lastHeight = line.height;
    // endX and endY give where following content would continue in the top block. Under right or
    // justify alignment, or on an empty line, endX is line.left.
    if (top) {
      endY = y;
      endX = hAlign == 1 || hAlign == 3 || items.empty()
                 ? line.left
                 : clampToInt(int64_t{items.back()->x} + items.back()->width);
    }
    // m_cut is the index of the first chunk not placed, and painting stops there. The marker goes
    // one gap after the last item, and layout returns the height down to the bottom of this line.
    if (truncating) {
      m_cut = j;
      m_markerX = items.empty()
                      ? line.left
                      : clampToInt(int64_t{items.back()->x} + items.back()->width + gap);
      m_markerY = y;
      return clampToInt(int64_t{y} + line.height);
    }
    // With no truncation line set, m_fitLine follows the last line whose bottom fits within
    // maxHeight before any overflow, and m_overflow is set once a line's bottom passes maxHeight.
    if (top && maxHeight > 0 && m_truncateLine < 0) {
      const int64_t bottom = int64_t{y} + line.height;
      if (!m_overflow && bottom <= maxHeight) m_fitLine = lineNumber;
      if (bottom > maxHeight) m_overflow = true;
    }
    ++lineNumber;
    // A wrapped line goes on one line lower, starting from the chunk that did not fit.
    if (line.wrapped) {
      y = clampToInt(int64_t{y} + line.height);
      i = j;
      continue;
    }
    // At the end of the children the last line stays open, and its height is added at return.
    if (j >= count) break;
    // The chunk that ended the line decides what follows. A block starts below the line and is
    // laid out over the full width; an alignment chunk changes the alignment of later lines
    // without moving y; a break moves y down one line.
    GUITextChunk* ender = block->childAt(j);
    switch (ender->kind) {
      case ChunkKind::Block:
        y = clampToInt(int64_t{y} + line.height);
        ender->x = 0;
        ender->y = y;
        // A nested block is laid out with top false, so it records no end position, truncation or
        // overflow of its own.
        y = clampToInt(int64_t{y} + layoutChunks(ender, width, false));
        if (top && maxHeight > 0 && y > maxHeight) m_overflow = true;
        closed = true;
        break;
      case ChunkKind::HAlign:
        hAlign = ender->align & 3;
        break;
      case ChunkKind::VAlign:
        vAlign = ender->align & 12;
        break;
      case ChunkKind::Break:
        y = clampToInt(int64_t{y} + line.height);
        closed = true;
        break;
      default:
        break;
    }
    if (top && closed) {
      endY = y;
      endX = line.left;
    }
    i = j + 1;
  }
  // A block that ended after a break or a nested block has already counted its last line;
  // otherwise the open last line's height is added.
  return closed ? y : clampToInt(int64_t{y} + lastHeight);
}

// Draws each chunk at its laid-out position offset by x and y. In the top block, when a cut
// exists, only the chunks before m_cut are drawn, followed by the ellipsis at the marker position.
void GUIText::paintChunks(const DPtr<DGraphics>& g, GUITextChunk* block, int32_t x, int32_t y,
                          int32_t maxWidth, bool top) {
  const int32_t count = top && m_cut >= 0 ? m_cut : block->childCount();
  for (int32_t i = 0; i < count; ++i) {
    GUITextChunk* chunk = block->childAt(i);
    // Animations and images are drawn inside their margins; words use their plain position.
    const int32_t at = clampToInt(int64_t{x} + chunk->x + chunk->marginLeft);
    const int32_t down = clampToInt(int64_t{y} + chunk->y + chunk->marginTop);
    switch (chunk->kind) {
      case ChunkKind::Block:
        paintChunks(g, chunk, clampToInt(int64_t{x} + chunk->x), clampToInt(int64_t{y} + chunk->y),
                    0, false);
        break;
      case ChunkKind::Word: {
        if (!chunk->font || !chunk->object) break;
        const GUIRect clip = GUIEngine::getClip(g);
        const int64_t wx = int64_t{x} + chunk->x, wy = int64_t{y} + chunk->y;
        // A word is drawn only when its box meets the clip rectangle; edges that merely touch
        // count as meeting.
        if (wx <= int64_t{clip.x} + clip.width && wx + chunk->width >= clip.x &&
            wy <= int64_t{clip.y} + clip.height && wy + chunk->height >= clip.y)
          chunk->font->drawString(g, lang::staticPtrCast<DString>(chunk->object),
                                  clampToInt(wx), clampToInt(wy), 0, maxWidth);
        break;
      }
      case ChunkKind::Anim:
      case ChunkKind::FloatAnim:
        if (chunk->object) static_cast<GUIAnimation*>(chunk->object.get())->draw(g, at, down);
        break;
      case ChunkKind::Image:
      case ChunkKind::FloatImage:
        if (chunk->object) g->drawImage(lang::staticPtrCast<DImage>(chunk->object), at, down, 0, 0);
        break;
      default:
        break;
    }
  }
  if (top && m_cut >= 0 && ellipsis)
    ellipsis->paint(g, clampToInt(int64_t{x} + m_markerX), clampToInt(int64_t{y} + m_markerY),
                    m_markerWidth, 0);
}

}  // namespace tqm::guilib
