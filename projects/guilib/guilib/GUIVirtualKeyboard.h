#pragma once
// Text entry without a keyboard: a grid of keys, one per unit of a key string, plus backspace
// and OK, above its own text box. Keys are chosen with the direction keys or the pen, or typed
// on a hardware keyboard. The default look uses plain colours and sizes the keys to fill the
// key area; the image look draws everything with drawables set by the client.
#include <array>
#include <cstdint>

#include "guilib/GUITextBox.h"

namespace tqm::guilib {

class GUIVirtualKeyboard : public GUIWidget {
 public:
  DOBJECT_CLASS_NAME(GUIVirtualKeyboard)

  static constexpr int32_t kOkId = -2;
  static constexpr int32_t kBackspaceId = -3;

  GUIVirtualKeyboard(int32_t id, bool defaultLook);
  ~GUIVirtualKeyboard() override;

  // Lays the keys out when they or the size changed.
  void onUpdate() override;
  // A typed key found in the key string goes straight to the text box.
  bool processKeys() override;
  void dispose() override;

  // Replaces the keys (the old ones are disposed).
  void setKeys(DPtr<DString> keys);
  void setHighlightColor(int32_t color);
  DPtr<GUIWidget> findKey(int32_t keyId) const;
  DPtr<GUITextBox> getTextBox() const { return textBox; }
  DPtr<GUIWidget> getKeyPanel() const { return keyPanel; }
  // The callback of event 19 in the default look.
  static int32_t onResized(DPtr<GUIAction> action);

  DPtr<GUIWidget> keyPanel;
  DPtr<GUITextBox> textBox;
  GUIRect textBoxRect;
  GUIRect keyArea;
  DPtr<GUIWidget> okKey;
  DPtr<GUIWidget> backspaceKey;
  DPtr<DString> keys;
  int32_t keyCount = 0;
  bool needsLayout = false;
  int32_t highlightColor = 0xFFFF00;
  bool defaultLook;
  // Normal, pressed and focused.
  std::array<DPtr<GUIAnimation>, 3> keyImages;
  std::array<DPtr<GUIAnimation>, 3> okImages;
  std::array<DPtr<GUIAnimation>, 3> backspaceImages;
  DPtr<GUIAnimation> keyAreaBackground;
  DPtr<GUIAnimation> textBoxBackground;
  DPtr<GUIFont> textBoxFont;
  DPtr<GUIFont> keyFont;

 private:
  void createTextBox();
  void createKeyPanel();
  DPtr<GUIWidget> makeKey(int32_t keyId, int32_t order, int32_t typed,
                          const std::array<DPtr<GUIAnimation>, 3>& images);
  void layoutKeys();
};

}  // namespace tqm::guilib
