/*
 * Keeps a source text, parses it lazily into a chunk tree and caches its layout for one width.
 * Each setter drops the tree and sets layoutWidth to -1, so the next prepare and layout rebuild.
 * getHeight, getEndPosition and paint each call prepare, then layout, then read the cached
 * results. A text key is looked up in the text's own string table or else the engine's, and is
 * fetched again when the engine's language stamp changes.
 */
#include "guilib/GUIText.h"

#include "common/lang/DExceptionBase.h"
#include "gamelib/StringManager.h"
#include "guilib/GUIEngine.h"

namespace tqm::guilib {

namespace Code = lang::DExceptionCode;

GUIText::GUIText() = default;

GUIText::~GUIText() = default;

// textKey is left as it is, so a later refreshText still replaces this text.
void GUIText::setText(DPtr<DString> source) {
  text = std::move(source);
  root = nullptr;
  layoutWidth = -1;
}

void GUIText::setTextKey(DPtr<DString> key) {
  textKey = std::move(key);
  text = nullptr;
  root = nullptr;
  layoutWidth = -1;
  refreshText();
}

// The stamp is recorded only when a table exists. Without one, prepare tries again on every call.
void GUIText::refreshText() {
  if (!textKey) return;
  DPtr<GUIEngine> engine = GUIEngine::getInstance();
  DPtr<gamelib::StringManager> table = stringManager ? stringManager : engine->getStringManager();
  if (!table) return;
  languageStamp = engine->languageStamp;
  setText(table->getString(textKey));
}

void GUIText::setFont(DPtr<GUIFont> newFont) {
  font = std::move(newFont);
  parse();
}

// A null value removes the token; without a table there is nothing to remove. Names are
// lowercased, so lookups ignore case.
void GUIText::setToken(DPtr<DString> name, DPtr<DObject> value) {
  if (!value && !tokens) return;
  if (value) {
    if (!tokens) tokens = new DHashtable(11, 75);
    tokens->put(name->toLowerCase(), value);
  } else {
    tokens->remove(name->toLowerCase());
  }
  root = nullptr;
  layoutWidth = -1;
}

// The text's own tokens win over the engine's for the same name.
DPtr<DObject> GUIText::getToken(DPtr<DString> name) const {
  if (tokens) {
    if (DObject* own = tokens->get(name->toLowerCase())) return own;
  }
  return GUIEngine::getInstance()->getToken(name);
}

DPtr<GUIFont> GUIText::baseFont() const { return font ? font : engineFont; }

// The engine font matters only without an own font. A change of engine font discards the tree so
// it is parsed with the new one.
void GUIText::prepare() {
  DPtr<GUIEngine> engine = GUIEngine::getInstance();
  if (!font) {
    DPtr<GUIFont> current = engine->getFont();
    if (current != engineFont) {
      root = nullptr;
      engineFont = current;
    }
  }
  if (languageStamp != engine->languageStamp) refreshText();
  if (!root) parse();
}

void GUIText::parse() {
  root = nullptr;
  layoutWidth = -1;
  if (!text) return;
  DPtr<GUITextChunk> block = new GUITextChunk(ChunkKind::Block, 0);
  m_expanding.clear();
  // The token budget grows with the source. A 100-unit text allows 65536 + 16 × 100 = 67136 units
  // of expansion.
  m_tokenUnitsLeft = kTokenUnits + kTokenUnitsPerSourceUnit * text->length();
  parseChunks(block.get(), text, 0, 0);
  root = block;
}

// Cached by width; a width of -1 is never requested, so reset fields force a new layout.
void GUIText::layout(int32_t width) {
  if (width == layoutWidth || !root) return;
  layoutWidth = width;
  contentWidth = 0;
  // An empty text has no last line to end at.
  endX = 0;
  endY = 0;
  m_truncateLine = -1;
  m_fitLine = -1;
  m_overflow = false;
  m_cut = -1;
  layoutHeight = layoutChunks(root.get(), width, true);
  // If the text is 60 high and maxHeight is 40, the first pass finds the last line that fits. The
  // second pass ends there with the ellipsis marker, which is measured first so its width can be
  // reserved.
  if (maxHeight > 0 && layoutHeight > maxHeight) {
    // Lay out again, ending with the marker on the last line that fits (the first one when
    // none does).
    DPtr<GUIText> marker = GUIEngine::getInstance()->getEllipsisText();
    ellipsis = marker ? marker : DPtr<GUIText>(new GUIText());
    ellipsis->getHeight(width);
    m_markerWidth = ellipsis->contentWidth;
    m_truncateLine = m_fitLine < 0 ? 0 : m_fitLine;
    contentWidth = 0;
    layoutHeight = layoutChunks(root.get(), width, true);
  }
}

int32_t GUIText::getHeight(int32_t width) {
  prepare();
  if (!root) return 0;
  layout(width);
  return layoutHeight;
}

// Alignment bits 12 choose the vertical placement: 4 is bottom and 8 is centred, used only when
// the text is shorter than the box. With y=10, a box of 50 and a height of 20, centring gives 10 +
// 15 = 25. An empty text is placed as one line of the base font.
int32_t GUIText::alignVertically(int32_t y, int32_t boxHeight) {
  int32_t h = layoutHeight;
  if (h == 0) {
    DPtr<GUIFont> base = baseFont();
    if (!base) lang::throwException(Code::NullPointer, u"GUIText", 914);
    h = base->getHeight();
  }
  if (layoutHeight < boxHeight) {
    if ((alignment & 12) == 4) return clampToInt(int64_t{y} + boxHeight - h);
    if ((alignment & 12) == 8) return clampToInt(y + ((int64_t{boxHeight} - h) >> 1));
  }
  return y;
}

// x is ignored. For an empty text, the end x comes from the horizontal alignment bits: 1 gives the
// full width and 2 gives half.
GUIPoint GUIText::getEndPosition(int32_t /*x*/, int32_t y, int32_t width, int32_t boxHeight) {
  prepare();
  if (!root) return {0, 0};
  layout(width);
  GUIPoint end{endX, 0};
  if (layoutHeight == 0) {
    if ((alignment & 3) == 1) end.x = width;
    if ((alignment & 3) == 2) end.x = width >> 1;
  }
  end.y = clampToInt(int64_t{endY} + alignVertically(y, boxHeight));
  return end;
}

void GUIText::paint(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t width, int32_t boxHeight) {
  prepare();
  if (!root) return;
  layout(width);
  if (layoutHeight == 0) return;
  paintChunks(g, root.get(), x, alignVertically(y, boxHeight), width, true);
}

}  // namespace tqm::guilib
