// Parsing of the mark-up source into the chunk tree.
#include <algorithm>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIText.h"

namespace tqm::guilib {

using lang::DInteger;
using microedition::lcdui::DImage;
namespace Code = lang::DExceptionCode;

namespace {

// Only a blank or a newline ends a word; other whitespace, such as a tab, stays inside the word.
bool isSeparator(char16_t unit) { return unit == u' ' || unit == u'\n'; }

// Index of the first blank or '>' at or after `from`; `end` when none.
int32_t runEnd(std::u16string_view source, int32_t from) {
  const auto stop = source.find_first_of(u" >", static_cast<size_t>(from));
  return stop == std::u16string_view::npos ? static_cast<int32_t>(source.size())
                                           : static_cast<int32_t>(stop);
}

struct Entity {
  std::u16string_view name;
  char16_t unit;
};

// No entity is part of another and none decodes to a unit found in one, so one pass from the
// left gives what replacing each entity in turn would.
constexpr Entity kEntities[] = {{u"&lt;", u'<'},  {u"&LT;", u'<'},    {u"&gt;", u'>'},
                                {u"&GT;", u'>'},  {u"&nbsp;", u' '}, {u"&NBSP;", u' '}};

// Copies the word unit by unit and replaces a listed entity that starts at an '&' with its unit.
// An '&' that starts no listed entity is kept, so 'a&lt;b' becomes 'a<b' while '&amp;' stays as
// written. '&nbsp;' yields a blank inside the word, which layout does not break at.
std::u16string decodeEntities(std::u16string_view word) {
  std::u16string decoded;
  decoded.reserve(word.size());
  size_t at = 0;
  while (at < word.size()) {
    const Entity* found = nullptr;
    if (word[at] == u'&') {
      for (const Entity& entity : kEntities)
        if (word.substr(at, entity.name.size()) == entity.name) found = &entity;
    }
    if (found) {
      decoded.push_back(found->unit);
      at += found->name.size();
    } else {
      decoded.push_back(word[at++]);
    }
  }
  return decoded;
}

// Matching ignores case. left and top both give 0, default gives the text's own alignment, and an
// unknown value keeps the current one.
int32_t alignmentValue(const DPtr<DString>& value, int32_t current, int32_t textDefault) {
  const DPtr<DString> v = value->toLowerCase();
  if (v->equals(u"left") || v->equals(u"top")) return 0;
  if (v->equals(u"right")) return 1;
  if (v->equals(u"center")) return 2;
  if (v->equals(u"justify")) return 3;
  if (v->equals(u"bottom")) return 4;
  if (v->equals(u"vcenter")) return 8;
  if (v->equals(u"default")) return textDefault;
  return current;
}

bool isAnimationKind(int32_t kind) {
  return kind == ChunkKind::Anim || kind == ChunkKind::FloatAnim;
}

bool isImageKind(int32_t kind) { return kind == ChunkKind::Image || kind == ChunkKind::FloatImage; }

}  // namespace

// Collects a font tag's attributes for makeFont. named starts true and size 0, so a tag without a
// size asks for the keyword size 0.
struct GUIText::FontSettings {
  DPtr<DString> face;
  int32_t style = 0;
  int32_t size = 0;
  bool named = true;
  int32_t color = -1;
};

// Collects words between blanks, newlines and tags and adds their chunks to block. Returns the
// index just after the closing tag that ends this block, or the source length when no closing tag
// comes.
int32_t GUIText::parseChunks(GUITextChunk* block, const DPtr<DString>& source, int32_t start,
                             int32_t depth) {
  const std::u16string_view units = source->view();
  const int32_t length = source->length();
  std::u16string word;
  // Blocks not opened because of the depth limit; their closing tags are skipped.
  int32_t flattened = 0;
  int32_t i = start;
  while (i < length) {
    const char16_t unit = units[i];
    if (!isSeparator(unit) && unit != u'<') {
      word.push_back(unit);
      ++i;
      continue;
    }
    if (!word.empty()) {
      addWord(block, word);
      word.clear();
    }
    if (unit != u'<') {
      // A newline adds a break only when newlineBreaks is set; otherwise it only separates words.
      if (unit == u'\n' && newlineBreaks) block->addChild(new GUITextChunk(ChunkKind::Break, 0));
      ++i;
      continue;
    }
    bool endsBlock = false;
    i = parseTag(block, source, i, depth, flattened, endsBlock);
    if (endsBlock) return i;
  }
  if (!word.empty()) addWord(block, word);
  return length;
}

// Handles the tag whose '<' is at start; the tag name runs up to the first blank or '>'. Throws
// when neither follows. Returns the index where parsing resumes.
int32_t GUIText::parseTag(GUITextChunk* block, const DPtr<DString>& source, int32_t start,
                          int32_t depth, int32_t& flattened, bool& endsBlock) {
  const std::u16string_view units = source->view();
  const int32_t length = source->length();
  const auto stop = units.find_first_of(u" >", static_cast<size_t>(start) + 1);
  if (stop == std::u16string_view::npos)
    lang::throwException(Code::StringIndexOutOfBounds, u"GUIText", 375);
  const int32_t nameEnd = static_cast<int32_t>(stop);
  const auto close = units.find(u'>', static_cast<size_t>(start) + 1);
  // after is the index just past the first '>', or the length when there is none.
  const int32_t after = close == std::u16string_view::npos ? length : static_cast<int32_t>(close) + 1;
  const DPtr<DString> name = source->substring(start + 1, nameEnd)->toLowerCase();

  if (name->equals(u"p")) {
    // At the depth limit a p tag opens no block: its content goes into the current block, and
    // flattened counts it so that its closing tag is skipped instead of ending the enclosing
    // block.
    if (depth + 1 >= kMaxDepth) {
      ++flattened;
      return after;
    }
    DPtr<GUITextChunk> inner = new GUITextChunk(ChunkKind::Block, 0);
    // The content is parsed into the new block, and the index returned lies just past its closing
    // tag.
    const int32_t contentStart = parseAttributes(inner.get(), source, nameEnd, false, nullptr);
    block->addChild(inner);
    return parseChunks(inner.get(), source, contentStart, depth + 1);
  }
  if (name->equals(u"br")) {
    block->addChild(new GUITextChunk(ChunkKind::Break, 0));
    return after;
  }
  const bool isFont = name->equals(u"font");
  // align, valign and font tags stay in the flow as markers; layout applies them to the chunks
  // after them.
  if (name->equals(u"align") || name->equals(u"valign") || isFont) {
    const int32_t kind = isFont ? ChunkKind::Font
                         : name->equals(u"align") ? ChunkKind::HAlign
                                                  : ChunkKind::VAlign;
    DPtr<GUITextChunk> chunk = new GUITextChunk(kind, 0);
    const int32_t next = parseAttributes(chunk.get(), source, nameEnd, isFont, nullptr);
    block->addChild(chunk);
    return next;
  }
  if (name->equals(u"anim") || name->equals(u"img")) {
    DPtr<GUITextChunk> chunk =
        new GUITextChunk(name->equals(u"anim") ? ChunkKind::Anim : ChunkKind::Image, 0);
    const int32_t next = parseAttributes(chunk.get(), source, nameEnd, false, nullptr);
    // Measured after src is resolved. A src that named no token turned the chunk into a word,
    // which has no font yet and is measured during layout.
    measureChunk(chunk.get());
    block->addChild(chunk);
    return next;
  }
  if (name->equals(u"token")) {
    // The scratch chunk only gathers the token's value; nothing but the expansion is added to the
    // block.
    DPtr<GUITextChunk> scratch = new GUITextChunk(ChunkKind::Word, 0);
    DPtr<DString> tokenName;
    const int32_t next = parseAttributes(scratch.get(), source, nameEnd, false, &tokenName);
    if (tokenName) expandToken(block, depth, tokenName, scratch->object);
    return next;
  }
  // Any closing tag, whatever its name, ends the current block unless a flattened p is pending, so
  // '</font>' closes a p block too.
  if (name->startsWith(u"/")) {
    if (flattened > 0) {
      --flattened;
      return after;
    }
    endsBlock = true;
    return after;
  }
  // An unknown tag is skipped up to its '>'.
  return after;
}

// Parses a text token's value as mark-up into the same block, one level deeper. When the token is
// already being expanded, the depth limit is reached or the unit budget is too small, the token's
// name is shown as a plain word instead.
void GUIText::expandToken(GUITextChunk* block, int32_t depth, const DPtr<DString>& name,
                          const DPtr<DObject>& value) {
  // A missing value, or a value that is not text, adds nothing.
  if (!value || !value->isClassW(u"DString")) return;
  const DPtr<DString> key = name->toLowerCase();
  const std::u16string keyText(key->view());
  // m_expanding holds the lowercased names now being expanded, so a token that refers to itself,
  // directly or through others, stops at its second use.
  const bool repeated =
      std::find(m_expanding.begin(), m_expanding.end(), keyText) != m_expanding.end();
  const DPtr<DString> source = lang::staticPtrCast<DString>(value);
  // Each expansion costs at least one unit, so that empty values are counted too.
  const int64_t cost = int64_t{source->length()} + 1;
  if (repeated || depth + 1 >= kMaxDepth || cost > m_tokenUnitsLeft) {
    addWord(block, std::u16string(name->view()));
    return;
  }
  // The budget is only spent here. For example, with 10 units left, a value of 9 units costs 10
  // and fits, leaving 0, and any later expansion, even of an empty value, falls back to the name.
  m_tokenUnitsLeft -= cost;
  m_expanding.push_back(keyText);
  // The returned index is ignored, so a closing tag inside the value stops the rest of the value
  // but does not end the enclosing block.
  parseChunks(block, source, 0, depth + 1);
  m_expanding.pop_back();
}

// Reads blank-separated name=value runs from index up to '>' and applies each one to the chunk. A
// value ends at the first blank or '>', so it cannot hold a blank. Returns the index after '>', or
// the length.
int32_t GUIText::parseAttributes(GUITextChunk* chunk, const DPtr<DString>& source, int32_t index,
                                 bool fontTag, DPtr<DString>* tokenName) {
  const std::u16string_view units = source->view();
  const int32_t length = source->length();
  FontSettings settings;
  int32_t i = index;
  while (i < length && units[i] != u'>') {
    if (units[i] == u' ') {
      ++i;
      continue;
    }
    const int32_t end = runEnd(units, i);
    const DPtr<DString> run = source->substring(i, end);
    const int32_t equals = run->indexOf(u'=');
    DPtr<DString> name = run;
    DPtr<DString> value = u"";
    if (equals >= 0) {
      name = run->substring(0, equals);
      value = run->substring(equals + 1);
    } else if (!fontTag) {
      lang::throwException(Code::StringIndexOutOfBounds, u"GUIText", 113);
    }
    // The attribute name is lowercased; the value is passed on as written.
    applyAttribute(chunk, name->toLowerCase(), value, fontTag ? &settings : nullptr, tokenName);
    i = end;
  }
  // A "token" attribute may have turned the tag into a word already.
  if (fontTag && chunk->kind == ChunkKind::Font) makeFont(chunk, settings);
  return i < length ? i + 1 : length;
}

void GUIText::applyAttribute(GUITextChunk* chunk, const DPtr<DString>& name,
                             const DPtr<DString>& value, FontSettings* font,
                             DPtr<DString>* tokenName) {
  // Margins are parsed as decimal numbers.
  if (name->equals(u"margin-left")) chunk->marginLeft = DInteger::parseInt(value);
  if (name->equals(u"margin-top")) chunk->marginTop = DInteger::parseInt(value);
  if (name->equals(u"margin-right")) chunk->marginRight = DInteger::parseInt(value);
  if (name->equals(u"margin-bottom")) chunk->marginBottom = DInteger::parseInt(value);
  // An align attribute on an anim or img tag makes it a float.
  if (name->equals(u"align")) {
    chunk->align = alignmentValue(value, chunk->align, alignment);
    if (chunk->kind == ChunkKind::Anim) chunk->kind = ChunkKind::FloatAnim;
    if (chunk->kind == ChunkKind::Image) chunk->kind = ChunkKind::FloatImage;
  }
  if (font) {
    if (name->equals(u"face")) font->face = value;
    // The colour is read as hexadecimal.
    if (name->equals(u"color")) font->color = DInteger::parseInt(value, 16);
    // The keywords small, medium and large give sizes 8, 0 and 16 with named set; a number is used
    // as a size with named cleared.
    if (name->equals(u"size")) {
      font->named = true;
      if (value->equals(u"small")) {
        font->size = 8;
      } else if (value->equals(u"medium")) {
        font->size = 0;
      } else if (value->equals(u"large")) {
        font->size = 16;
      } else {
        font->size = DInteger::parseInt(value, 10);
        font->named = false;
      }
    }
    // Each style attribute replaces the style rather than adding to it, so 'bold italic' gives
    // italic only.
    if (name->equals(u"bold")) font->style = microedition::lcdui::FontStyle::BOLD;
    if (name->equals(u"italic")) font->style = microedition::lcdui::FontStyle::ITALIC;
    if (name->equals(u"underlined")) font->style = microedition::lcdui::FontStyle::UNDERLINED;
  }
  // The chunk becomes a word. An unknown token shows its own name, a text value shows that text,
  // and any other value leaves the object null.
  if (name->equals(u"token")) {
    if (tokenName) *tokenName = value;
    const DPtr<DObject> found = getToken(value);
    chunk->kind = ChunkKind::Word;
    // A value that is not text shows nothing.
    chunk->object = !found ? DPtr<DObject>(value) : found->isClassW(u"DString") ? found : nullptr;
  }
  // src applies only to anim and image kinds. An unknown token turns the chunk into a word showing
  // the name. A token of the wrong type leaves the object null, so the chunk draws nothing and
  // measures only its margins.
  if (name->equals(u"src") && chunk->kind >= ChunkKind::Anim && chunk->kind <= ChunkKind::FloatImage) {
    const DPtr<DObject> found = getToken(value);
    if (!found) {
      chunk->kind = ChunkKind::Word;
      chunk->object = value;
    } else if (isAnimationKind(chunk->kind)) {
      chunk->object = dynamic_cast<GUIAnimation*>(found.get()) ? found : nullptr;
    } else if (isImageKind(chunk->kind)) {
      chunk->object = dynamic_cast<DImage*>(found.get()) ? found : nullptr;
    }
  }
}

// A null object makes layout go back to the base font, which happens with no face or with
// 'default'. The face names system, monospace and proportional are matched with case and build a
// device font from the style, size and named flag; any other face is looked up as a font token.
void GUIText::makeFont(GUITextChunk* chunk, const FontSettings& settings) {
  chunk->object = nullptr;
  if (!settings.face) return;
  const DPtr<DString>& face = settings.face;
  if (face->equals(u"default")) return;
  int32_t systemFace = -1;
  if (face->equals(u"system")) systemFace = microedition::lcdui::FontFace::SYSTEM;
  if (face->equals(u"monospace")) systemFace = microedition::lcdui::FontFace::MONOSPACE;
  if (face->equals(u"proportional")) systemFace = microedition::lcdui::FontFace::PROPORTIONAL;
  if (systemFace >= 0) {
    chunk->object = new GUIFont(
        DFont::getFont(systemFace, settings.style, settings.size, settings.named ? 1 : 0),
        settings.color);
    return;
  }
  // A face naming no font token reads as the default.
  const DPtr<DObject> token = getToken(settings.face);
  if (token.isClassW(u"GUIFont")) chunk->object = token;
  if (token.isClassW(u"ImageFont"))
    chunk->object = new GUIFont(lang::staticPtrCast<ImageFontRef>(token));
}

// The word's font and size are set later, in layout.
void GUIText::addWord(GUITextChunk* block, const std::u16string& word) {
  const std::u16string decoded = decodeEntities(word);
  DPtr<GUITextChunk> chunk = new GUITextChunk(ChunkKind::Word, 0);
  chunk->object = new DString(decoded.data(), static_cast<int32_t>(decoded.size()));
  block->addChild(chunk);
}

// Resets the position and sets the size. A word with a font gets its string width and the font
// height plus lineSpacing; images and animations get their size plus margins; other kinds keep
// their size.
void GUIText::measureChunk(GUITextChunk* chunk) const {
  chunk->x = 0;
  chunk->y = 0;
  if (chunk->kind == ChunkKind::Word) {
    if (!chunk->font) return;
    chunk->width = chunk->object
                       ? chunk->font->stringWidth(lang::staticPtrCast<DString>(chunk->object))
                       : 0;
    chunk->height = chunk->font->getHeight() + lineSpacing;
    return;
  }
  GUIPoint size;
  if (isAnimationKind(chunk->kind) && chunk->object)
    size = static_cast<GUIAnimation*>(chunk->object.get())->getSize();
  if (isImageKind(chunk->kind) && chunk->object) {
    auto* image = static_cast<DImage*>(chunk->object.get());
    size = {image->getWidth(), image->getHeight()};
  }
  if (!isAnimationKind(chunk->kind) && !isImageKind(chunk->kind)) return;
  chunk->width = clampToInt(int64_t{size.x} + chunk->marginLeft + chunk->marginRight);
  chunk->height = clampToInt(int64_t{size.y} + chunk->marginTop + chunk->marginBottom);
}

}  // namespace tqm::guilib
