/*
 * Runs a text input field. The typed text is kept raw in text and shown as the caption with
 * mark-up characters escaped. Typed keys arrive as TypedKey actions whose first payload int is the
 * key code: Enter sends Submit, backspace removes the last unit, and other character codes are
 * appended while under maxLength and allowed. Submit is refused for text shorter than
 * minSubmitLength. update blinks the cursor, and paintText draws it at the caption's end position.
 */
#include "guilib/GUITextBox.h"

#include "guilib/GUIEngine.h"
#include "win/lang/DSystem.h"

namespace tqm::guilib {

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;

// Raw key codes that are not characters: control codes, the soft and action keys of the key
// tables (10000-10004), negative device codes and anything beyond 16 bits.
bool isCharacterCode(int32_t code) {
  // 65 counts as a character; 10002, -5 and 0x10000 do not.
  if (code < 32 || code > 0xFFFF) return false;
  return code < 10000 || code > 10004;
}

// None of the replacements adds a <, > or space, so their order does not change the result.
DPtr<DString> escaped(const DPtr<DString>& raw) {
  return raw->replace(DPtr<DString>(u"<"), u"&lt;")
      ->replace(DPtr<DString>(u">"), u"&gt;")
      ->replace(DPtr<DString>(u" "), u"&nbsp;");
}

}  // namespace

GUITextBox::GUITextBox(int32_t id) : GUIWidget(id) {
  keyRepeatPeriod = 100;
  bindAction(Event::TypedKey, 0, 0, nullptr, &GUITextBox::onCharacter);
  setText(u"");
  if (DPtr<GUIFont> font = GUIEngine::getInstance()->getFont()) setSize(0, font->getHeight());
}

GUITextBox::~GUITextBox() = default;

void GUITextBox::setText(DPtr<DString> raw) {
  if (!raw) return;
  text = raw;
  GUIWidget::setText(escaped(raw));
}

// The key is resolved once through the widget. The fetched text then becomes raw typed text,
// escaped like any other, and the key is detached so a language change cannot overwrite what was
// typed.
void GUITextBox::setTextKey(DPtr<DString> key) {
  GUIWidget::setTextKey(key);
  if (!caption) {
    text = nullptr;
    return;
  }
  const DPtr<DString> fetched = caption->getText();
  caption->setTextKey(nullptr);
  setText(fetched ? fetched : DPtr<DString>(u""));
}

// The cached case-folded copies belong to the old set and are rebuilt on next use.
void GUITextBox::setAllowedChars(DPtr<DString> chars) {
  allowedChars = std::move(chars);
  allowedUpper = nullptr;
  allowedLower = nullptr;
}

int32_t GUITextBox::onCharacter(DPtr<GUIAction> action) {
  if (auto* box = dynamic_cast<GUITextBox*>(action->getSource().get())) box->typeCharacter(*action);
  return 0;
}

// Without case sensitivity, a unit passes if either folded copy contains it. For the set "abc",
// "B" is found in the upper copy.
bool GUITextBox::isAllowed(const DPtr<DString>& unit) {
  if (!allowedChars) return true;
  if (caseSensitive) return allowedChars->indexOf(unit) >= 0;
  if (!allowedLower) allowedLower = allowedChars->toLowerCase();
  if (!allowedUpper) allowedUpper = allowedChars->toUpperCase();
  return allowedLower->indexOf(unit) >= 0 || allowedUpper->indexOf(unit) >= 0;
}

// An action without a first payload int is ignored. Enter goes through this class's handleEvent,
// so the submit length check applies. Backspace on empty text does nothing.
void GUITextBox::typeCharacter(const GUIAction& action) {
  int32_t code = 0;
  if (action.event != Event::TypedKey || !action.payloadInt(0, code)) return;
  if (!text) setText(u"");
  const DPtr<DString> current = text;
  if (code == kEnter) {
    handleEvent(Event::Submit, false, nullptr, 0);
    return;
  }
  if (code == kBackspace) {
    if (current->length() > 0) setText(current->substring(0, current->length() - 1));
    return;
  }
  if (!isCharacterCode(code) || current->length() >= maxLength) return;
  // isCharacterCode has already limited the code to 16 bits, so this cast keeps its value.
  const char16_t unit = static_cast<char16_t>(code);
  const DPtr<DString> typed = new DString(&unit, 1);
  if (isAllowed(typed)) setText(current + typed);
}

// Submit is refused, returning false without being passed on, when there is no caption, no text,
// or fewer than minSubmitLength units.
bool GUITextBox::handleEvent(int32_t type, bool broadcast, const void* data, int32_t length) {
  if (type == Event::Submit && (!caption || !text || text->length() < minSubmitLength))
    return false;
  return GUIWidget::handleEvent(type, broadcast, data, length);
}

void GUITextBox::update(const GUIRect& clip, int32_t originX, int32_t originY) {
  GUIWidget::update(clip, originX, originY);
  const int64_t now = lang::DSystem::currentTimeMillis(0);
  // The cursor flips once more than blinkPeriod milliseconds have passed since the last flip.
  if (now - lastBlink > blinkPeriod) {
    cursorVisible = !cursorVisible;
    lastBlink = now;
  }
}

// A cursor animation part, when present, replaces the drawn line. Otherwise a line is drawn only
// if cursorColor is not -1 and the blink is on. The line is as tall as the caption's font or else
// the engine font, and the previous colour is restored afterwards.
void GUITextBox::paintText(DPtr<DGraphics> g, int32_t px, int32_t py, int32_t w, int32_t h) {
  GUIWidget::paintText(g, px, py, w, h);
  if (!caption || !caption->text) return;
  // The caption is painted scrolled inside its box; the end position is relative to that.
  const GUIRect box = captionBox(px, py, w, h);
  const GUIPoint end = caption->getEndPosition(0, 0, box.width, box.height);
  const int32_t cx = box.x - scrollX + end.x, cy = box.y - scrollY + end.y;
  if (DPtr<GUIAnimation> cursor = getAppearancePart(Part::Cursor)) {
    cursor->draw(g, cx, cy);
    return;
  }
  if (cursorColor == -1 || !cursorVisible) return;
  DPtr<GUIFont> font = caption->font ? caption->font : GUIEngine::getInstance()->getFont();
  if (!font) return;
  const int32_t saved = g->getColor();
  g->setColor(cursorColor);
  g->drawLine(cx, cy, cx, cy + font->getHeight());
  g->setColor(saved);
}

}  // namespace tqm::guilib
