#include "guilib/GUIModalScreen.h"

namespace tqm::guilib {

namespace {

// A button in the corner given by `anchors`; releasing the pen on it sends the top screen the
// soft-key event `softKey`.
DPtr<GUIWidget> makeSoftKey(int32_t anchors, int32_t softKey) {
  DPtr<GUIWidget> button = new GUIWidget(-1);
  button->autoSize = true;
  button->setCaption(new GUIText());
  button->getCaption()->alignment = 10;
  button->layer = 2;
  button->parentAnchor = anchors;
  button->anchor = anchors;
  button->bindAction(Event::PenReleased, 2, softKey, nullptr, nullptr);
  return button;
}

}  // namespace

GUIModalScreen::GUIModalScreen(int32_t id) : GUIWidget(id) {
  setFullScreen();
  leftButton = makeSoftKey(4, Event::LeftSoft);
  rightButton = makeSoftKey(5, Event::RightSoft);
  bindAction(Event::Down, 9, 0, nullptr, nullptr);
  bindAction(Event::Up, 10, 0, nullptr, nullptr);
  addChild(leftButton);
  addChild(rightButton);
}

GUIModalScreen::~GUIModalScreen() = default;

void GUIModalScreen::dispose() {
  leftButton = nullptr;
  rightButton = nullptr;
  GUIWidget::dispose();
}

}  // namespace tqm::guilib
