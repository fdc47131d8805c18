#pragma once
// Mark-up text: a source string parsed into a tree of chunks (words, images, animations, font
// and alignment changes, breaks and nested blocks), laid out into lines for a width and
// painted with toolkit fonts. A text may name a key of a text table instead and then follows
// the language.
#include <cstdint>
#include <string>
#include <vector>

#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "guilib/GUIGeometry.h"
#include "guilib/GUITextChunk.h"

namespace tqm::gamelib {
class StringManager;
}

namespace tqm::guilib {

using lang::DObject;
using microedition::lcdui::DGraphics;
using util::DHashtable;

class GUIText : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIText)

  // Nested blocks and token expansions deeper than this are not opened.
  static constexpr int32_t kMaxDepth = 32;
  // Token values parsed in place during one parse add up to this many units, and as many again
  // for every unit of the source; a token met beyond that shows its name. Tables whose tokens
  // name others more than once would otherwise double the work at every level.
  static constexpr int64_t kTokenUnits = 1 << 16;
  static constexpr int64_t kTokenUnitsPerSourceUnit = 16;

  GUIText();
  ~GUIText() override;

  void setText(DPtr<DString> text);
  DPtr<DString> getText() const { return text; }
  void setTextKey(DPtr<DString> key);
  void refreshText();
  void setFont(DPtr<GUIFont> font);
  void setToken(DPtr<DString> name, DPtr<DObject> value);
  DPtr<DObject> getToken(DPtr<DString> name) const;
  void prepare();
  void parse();
  void layout(int32_t width);
  int32_t getHeight(int32_t width);
  int32_t alignVertically(int32_t y, int32_t boxHeight);
  GUIPoint getEndPosition(int32_t x, int32_t y, int32_t width, int32_t boxHeight);
  void paint(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t width, int32_t boxHeight);
  DPtr<GUITextChunk> getRoot() const { return root; }

  int32_t languageStamp = -1;
  DPtr<DString> textKey;
  DPtr<DString> text;
  int32_t layoutWidth = -1;
  int32_t layoutHeight = 0;
  int32_t contentWidth = 0;
  int32_t lineSpacing = 0;
  int32_t endX = 0, endY = 0;
  DPtr<GUITextChunk> root;
  DPtr<gamelib::StringManager> stringManager;
  DPtr<GUIFont> font;
  DPtr<GUIFont> engineFont;
  int32_t alignment = 0;
  bool newlineBreaks = false;
  int32_t maxHeight = -1;
  DPtr<GUIText> ellipsis;
  DPtr<DHashtable> tokens;

 private:
  struct Line;
  struct FontSettings;

  DPtr<GUIFont> baseFont() const;
  int32_t parseChunks(GUITextChunk* block, const DPtr<DString>& source, int32_t start,
                      int32_t depth);
  int32_t parseTag(GUITextChunk* block, const DPtr<DString>& source, int32_t start,
                   int32_t depth, int32_t& flattened, bool& endsBlock);
  void expandToken(GUITextChunk* block, int32_t depth, const DPtr<DString>& name,
                   const DPtr<DObject>& value);
  int32_t parseAttributes(GUITextChunk* chunk, const DPtr<DString>& source, int32_t index,
                          bool fontTag, DPtr<DString>* tokenName);
  void applyAttribute(GUITextChunk* chunk, const DPtr<DString>& name,
                      const DPtr<DString>& value, FontSettings* font, DPtr<DString>* tokenName);
  void makeFont(GUITextChunk* chunk, const FontSettings& settings);
  void addWord(GUITextChunk* block, const std::u16string& word);
  void measureChunk(GUITextChunk* chunk) const;
  int32_t layoutChunks(GUITextChunk* block, int32_t width, bool top);
  void placeLine(const Line& line, const std::vector<GUITextChunk*>& items, int32_t gap,
                 int32_t hAlign, int32_t vAlign);
  void paintChunks(const DPtr<DGraphics>& g, GUITextChunk* block, int32_t x, int32_t y,
                   int32_t maxWidth, bool top);

  // Tokens being expanded, outermost first: a token met again inside itself shows its name.
  std::vector<std::u16string> m_expanding;
  // Units that token values may still add during this parse.
  int64_t m_tokenUnitsLeft = 0;
  // Height-limited layout: the top-level line that ends the text with the marker, the chunk
  // index where painting stops, and the marker's place.
  int32_t m_truncateLine = -1;
  int32_t m_fitLine = -1;
  bool m_overflow = false;
  int32_t m_cut = -1;
  int32_t m_markerX = 0, m_markerY = 0, m_markerWidth = 0;
};

}  // namespace tqm::guilib
