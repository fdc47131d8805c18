/*
 * Runs an on-screen keyboard made of a text box and a panel of keys: one per character of the key
 * string, then backspace and OK. Each key's flag event sends action kind 33 with its character, or
 * 8 or 13, to the text box, and a physical key that matches the key string takes the same path in
 * processKeys. setKeys rebuilds the keys and requests layout, and onUpdate then performs it: a
 * near-square grid filling the panel in the default look, or a grid sized by the key images
 * otherwise.
 */
#include "guilib/GUIVirtualKeyboard.h"

#include <cstdlib>

#include "gamelib/ScreenCanvas.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

namespace {

// Binds each of the four direction events on the key panel to the action kind paired with it.
constexpr int32_t kFocusKinds[][2] = {
    {Event::Up, 11}, {Event::Down, 12}, {Event::Left, 13}, {Event::Right, 14}};
constexpr int32_t kSetFlags = 15;
constexpr int32_t kTypeCharacter = 33;

struct Grid {
  int32_t keyWidth = 0;
  int32_t keyHeight = 0;
  int32_t columns = 0;
};

// The key width whose fitting height comes closest to it, for n keys in W x H.
Grid squareGrid(int32_t n, int32_t w, int32_t h) {
  Grid best;
  int32_t bestDifference = -1;
  // Tries each key width k from 1 up to below w/2, computes the columns, the rows needed for n
  // keys and the key height that fills h, and keeps the first k whose height is closest to k. For
  // example, n 12, w 100, h 60 gives k 20: 5 columns, 3 rows, height 20. With w up to 2 the grid
  // stays empty.
  for (int32_t k = 1; n > 0 && k < w / 2; ++k) {
    const int32_t columns = w / k;
    if (columns <= 0) continue;
    const int32_t rows = n / columns + (n % columns != 0 ? 1 : 0);
    if (rows <= 0) continue;
    const int32_t keyHeight = h / rows;
    const int32_t difference = std::abs(keyHeight - k);
    if (bestDifference < 0 || difference < bestDifference) {
      best = {k, keyHeight, columns};
      bestDifference = difference;
    }
  }
  return best;
}

}  // namespace

// In the default look, box faces are set for the focused and unfocused states of the panel and the
// keyboard, and a bounds change calls onResized.
GUIVirtualKeyboard::GUIVirtualKeyboard(int32_t id, bool defaultLook)
    : GUIWidget(id), defaultLook(defaultLook) {
  keysBeforeChildren = true;
  if (defaultLook) bindAction(Event::BoundsChanged, 0, 0, nullptr, &onResized);
  createTextBox();
  createKeyPanel();
  if (defaultLook) {
    keyPanel->addBoxPart(Part::Face, 0xFFFFFF, -1, 0, Flag::Focused);
    keyPanel->addBoxPart(Part::Face, 0xFF0000, -1, Flag::Focused, Flag::Focused);
    addBoxPart(Part::Face, 0xFFFFFF, -1, 0, Flag::Focused);
    addBoxPart(Part::Face, 0x7F0000, -1, Flag::Focused, Flag::Focused);
  }
  keyPanel->activate(true);
  needsLayout = true;
  keyRepeatPeriod = 0;
}

GUIVirtualKeyboard::~GUIVirtualKeyboard() = default;

// The cursor is hidden and the text starts empty.
void GUIVirtualKeyboard::createTextBox() {
  textBox = new GUITextBox(-1);
  textBox->parentAnchor = 6;
  textBox->anchor = 6;
  textBox->cursorVisible = false;
  addChild(textBox);
  if (!defaultLook) textBox->autoSize = true;
  textBox->setText(u"");
  textBox->getCaption()->alignment = 10;
}

// Releasing the pen over the panel sets its Focused flag.
void GUIVirtualKeyboard::createKeyPanel() {
  keyPanel = new GUIWidget(-1);
  keyPanel->parentAnchor = 2;
  keyPanel->anchor = 2;
  for (const auto& [event, kind] : kFocusKinds) keyPanel->bindAction(event, kind, 0, nullptr, nullptr);
  addChild(keyPanel);
  keyPanel->bindAction(Event::PenReleased, kSetFlags, Flag::Focused, nullptr, nullptr);
  if (!defaultLook) keyPanel->autoSize = true;
}

// Releasing the pen sets Focused and Trigger, and Fire sets Trigger. The action bound on the text
// box sends kTypeCharacter with typed. In the custom look, the three images are chosen by the
// Pressed and Focused flags and the key sizes itself to them.
DPtr<GUIWidget> GUIVirtualKeyboard::makeKey(int32_t keyId, int32_t order, int32_t typed,
                                            const std::array<DPtr<GUIAnimation>, 3>& images) {
  DPtr<GUIWidget> key = new GUIWidget(keyId);
  key->focusOrder = order;
  key->setCaption(new GUIText());
  key->getCaption()->alignment = 10;
  key->bindAction(Event::PenReleased, kSetFlags, Flag::Focused | Flag::Trigger, nullptr, nullptr);
  key->bindAction(Event::Fire, kSetFlags, Flag::Trigger, nullptr, nullptr);
  key->bindActionFor(textBox, Event::FlagSet + 3, kTypeCharacter, typed, nullptr, nullptr);
  if (!defaultLook) {
    const int32_t mask = Flag::Pressed | Flag::Focused;
    key->addAppearance(Part::Face, images[0], 0, mask);
    key->addAppearance(Part::Face, images[1], Flag::Pressed, mask);
    key->addAppearance(Part::Face, images[2], Flag::Focused, mask);
    key->autoSize = true;
  }
  // The focused key stands out in either look.
  key->addBoxPart(Part::Face, -1, -1, 0, Flag::Focused);
  key->addBoxPart(Part::Face, highlightColor, -1, Flag::Focused, Flag::Focused);
  return key;
}

// Each character of newKeys becomes a key whose id and typed value are that character, with focus
// order equal to its index; backspace and OK take the next two orders. A null string leaves only
// those two keys, and a repeated character gives two keys with the same id. The text box then
// accepts only these characters.
void GUIVirtualKeyboard::setKeys(DPtr<DString> newKeys) {
  keys = newKeys;
  textBox->setAllowedChars(keys);
  if (textBoxFont) textBox->getCaption()->setFont(textBoxFont);
  // The old keys leave the registry, and the panel's focus with them.
  for (const DPtr<GUIWidget>& old : keyPanel->childrenOf(0)) old->removeAndDispose();
  keyPanel->setFocusedChild(nullptr);
  okKey = nullptr;
  backspaceKey = nullptr;
  keyCount = keys ? keys->length() : 0;
  for (int32_t i = 0; i < keyCount; ++i) {
    const char16_t unit = keys->charAt(i);
    DPtr<GUIWidget> key = makeKey(unit, i, unit, keyImages);
    key->getCaption()->setText(new DString(&unit, 1));
    if (keyFont) key->getCaption()->setFont(keyFont);
    keyPanel->addChild(key);
    if (i == 0) key->activate(true);
  }
  backspaceKey = makeKey(kBackspaceId, keyCount, 8, backspaceImages);
  // The default look shows no backspace caption; the custom look shows the BACKSPACE text key.
  backspaceKey->getCaption()->setTextKey(defaultLook ? u"" : u"BACKSPACE");
  keyPanel->addChild(backspaceKey);
  okKey = makeKey(kOkId, keyCount + 1, 13, okImages);
  okKey->getCaption()->setTextKey(u"OK");
  if (keyFont) okKey->getCaption()->setFont(keyFont);
  keyPanel->addChild(okKey);
  needsLayout = true;
}

// Adds a focused box part in the new colour to each existing key. Keys made later receive it
// through highlightColor in makeKey.
void GUIVirtualKeyboard::setHighlightColor(int32_t color) {
  highlightColor = color;
  for (const DPtr<GUIWidget>& key : keyPanel->childrenOf(0))
    key->addBoxPart(Part::Face, color, -1, Flag::Focused, Flag::Focused);
}

DPtr<GUIWidget> GUIVirtualKeyboard::findKey(int32_t keyId) const {
  return keyPanel->findChildById(keyId, false);
}

// Static callback; a source that is not a keyboard is ignored. The text box's client rect is
// narrowed from its current one, so each call takes another unit from each side.
int32_t GUIVirtualKeyboard::onResized(DPtr<GUIAction> action) {
  auto* keyboard = dynamic_cast<GUIVirtualKeyboard*>(action->getSource().get());
  if (!keyboard) return 0;
  keyboard->needsLayout = true;
  const DPtr<GUITextBox>& box = keyboard->textBox;
  box->setClientRect(box->clientX + 1, box->clientY, box->clientWidth - 2, box->clientHeight,
                     false);
  return 0;
}

void GUIVirtualKeyboard::onUpdate() {
  runUpdateCallbacks([this] {
    if (needsLayout) layoutKeys();
  });
}

// The custom look sizes the keyboard to the key-area background stacked on the text-box
// background, and uses keyArea when it has a size, else the background. The default look gives the
// text box its face height, or its current height, and gives the panel the rest.
void GUIVirtualKeyboard::layoutKeys() {
  int32_t areaWidth = 0, areaHeight = 0;
  if (!defaultLook) {
    const GUIPoint background = keyAreaBackground ? keyAreaBackground->getSize() : GUIPoint{};
    const GUIPoint boxBackground = textBoxBackground ? textBoxBackground->getSize() : GUIPoint{};
    setSize(background.x, background.y + boxBackground.y);
    setClientRect(0, 0, background.x, background.y + boxBackground.y, false);
    if (textBoxRect.width > 0 && textBoxRect.height > 0)
      textBox->setClientRect(textBoxRect.x, textBoxRect.y, textBoxRect.width, textBoxRect.height,
                             true);
    const bool ownArea = keyArea.width > 0 && keyArea.height > 0;
    areaWidth = ownArea ? keyArea.width : background.x;
    areaHeight = ownArea ? keyArea.height : background.y;
  } else {
    bindAction(Event::BoundsChanged, 0, 0, nullptr, &onResized);
    const GUIPoint face = textBox->getAppearancePart(Part::Face)
                              ? textBox->getAppearancePart(Part::Face)->getSize()
                              : GUIPoint{};
    const int32_t boxHeight = face.y > 0 ? face.y : textBox->height;
    textBox->setSize(clientWidth, boxHeight);
    keyPanel->setSize(clientWidth, clientHeight - textBox->height);
    keyPanel->setClientRect(0, 0, clientWidth, clientHeight - textBox->height, false);
    areaWidth = keyPanel->clientWidth;
    areaHeight = keyPanel->clientHeight;
  }

  // The count matters only for the default look's grid; the custom look places OK and backspace on
  // their own.
  int32_t n = keyCount;
  if (okKey && (okKey->flags & Flag::Visible)) ++n;
  if (backspaceKey && (backspaceKey->flags & Flag::Visible)) ++n;
  Grid grid;
  int32_t top = keyArea.y;
  if (defaultLook) {
    grid = squareGrid(n, areaWidth, areaHeight);
  } else {
    const GUIPoint size = keyImages[0] ? keyImages[0]->getSize() : GUIPoint{};
    // Keys without a size cannot be placed.
    if (size.x > 0 && size.y > 0) {
      // Uses as many columns as fit the width and centres the full rows vertically. For example,
      // an area of 100 by 50 with keys of 30 by 20 gives 3 columns, 2 rows and top = keyArea.y +
      // 5.
      const int32_t rows = areaHeight / size.y;
      grid = {size.x, size.y, areaWidth / size.x};
      top = keyArea.y + (areaHeight - rows * size.y) / 2;
    }
  }
  // Centres the columns horizontally; in the example above, left = keyArea.x + 5.
  const int32_t left = keyArea.x + (areaWidth - grid.columns * grid.keyWidth) / 2;

  if (grid.columns > 0) {
    int32_t px = left, py = top, placed = 0;
    // Places keys in child order, row by row, starting a new row after each full set of columns.
    for (const DPtr<GUIWidget>& key : keyPanel->childrenOf(0)) {
      if (!defaultLook && (key == okKey || key == backspaceKey)) continue;
      key->setBounds(px, py, grid.keyWidth, grid.keyHeight);
      px += grid.keyWidth;
      if (++placed % grid.columns == 0) {
        px = left;
        py += grid.keyHeight;
      }
    }
  }
  // Backspace sits at the bottom-right corner of the key area, and OK sits directly to its left,
  // both aligned to the bottom.
  if (!defaultLook && okKey && backspaceKey) {
    const GUIPoint back = backspaceImages[0] ? backspaceImages[0]->getSize() : GUIPoint{};
    const GUIPoint ok = okImages[0] ? okImages[0]->getSize() : GUIPoint{};
    backspaceKey->setPosition(left + areaWidth - back.x, top + areaHeight - back.y);
    okKey->setPosition(backspaceKey->x - ok.x, top + areaHeight - ok.y);
  }
  needsLayout = false;
}

bool GUIVirtualKeyboard::processKeys() {
  // A key released in this tick types nothing, though the next key's press has come.
  const int32_t code = ScreenCanvas::pressedKeyCode();
  // A matched physical key is typed as pressed, not in upper case: with keys 'ABC', pressing 'a'
  // sends 'a', and the text box's allowed characters decide whether it is accepted. Its actions
  // are cleared so that they are not handled a second time.
  if (ScreenCanvas::s_actionFlags.anyKey && keys && code > 0 && code <= 0xFFFF) {
    const char16_t typed = static_cast<char16_t>(code);
    bool found = keys->indexOf(typed) >= 0;
    if (!found) {
      const DPtr<DString> upper = DPtr<DString>(new DString(&typed, 1))->toUpperCase();
      found = keys->indexOf(upper->charAt(0)) >= 0;
    }
    if (found) {
      ScreenCanvas::clearActions();
      DPtr<GUIAction> action = new GUIAction(kTypeCharacter, typed, nullptr, nullptr);
      action->fire(textBox, Event::FlagSet + 3, nullptr, 0, nullptr);
      return true;
    }
  }
  // Otherwise the widget's own key handling runs, and the actions are cleared only when that
  // handling used them.
  const bool used = GUIWidget::processKeys();
  if (used) ScreenCanvas::clearActions();
  return used;
}

// Drops the part references before the base class disposes of the children.
void GUIVirtualKeyboard::dispose() {
  keyPanel = nullptr;
  textBox = nullptr;
  okKey = nullptr;
  backspaceKey = nullptr;
  GUIWidget::dispose();
}

}  // namespace tqm::guilib
