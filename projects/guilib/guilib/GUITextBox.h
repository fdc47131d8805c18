#pragma once
// A one-field text input: typed characters (event 18) are appended, 8 deletes the last one,
// 13 submits (event 512). The typed text is kept as it is; the caption shows a copy with the
// mark-up characters escaped, so any character can be typed.
#include <cstdint>

#include "guilib/GUIWidget.h"

namespace tqm::guilib {

class GUITextBox : public GUIWidget {
 public:
  DOBJECT_CLASS_NAME(GUITextBox)

  explicit GUITextBox(int32_t id);
  ~GUITextBox() override;

  void paintText(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h) override;
  // Submit (512) is handled only for a text of at least minSubmitLength characters.
  bool handleEvent(int32_t type, bool broadcast, const void* data, int32_t length) override;
  // Also flips the cursor's blink phase.
  void update(const GUIRect& clip, int32_t originX, int32_t originY) override;

  // The typed text, without mark-up.
  void setText(DPtr<DString> text) override;
  // The key's text in the current language becomes the typed text; it is not fetched again at a
  // language change, which would throw away what was typed since. A null key empties the box.
  void setTextKey(DPtr<DString> key) override;
  DPtr<DString> getText() const { return text; }
  void setAllowedChars(DPtr<DString> chars);
  // The callback of event 18.
  static int32_t onCharacter(DPtr<GUIAction> action);
  void typeCharacter(const GUIAction& action);

  DPtr<DString> allowedChars;
  DPtr<DString> allowedUpper;
  DPtr<DString> allowedLower;
  bool caseSensitive = false;
  int32_t maxLength = 0xFFFF;
  int32_t minSubmitLength = 0;
  int32_t cursorColor = -1;
  bool cursorVisible = true;
  int64_t blinkPeriod = 500;
  int64_t lastBlink = 0;

 private:
  bool isAllowed(const DPtr<DString>& unit);

  DPtr<DString> text;
};

}  // namespace tqm::guilib
