/*
 * Builds a message box from a text widget as wide as the screen and three quarters of its height,
 * with alignment and both anchors set to 10, and a vertical scroll bar given that widget, with
 * both anchors set to 9. dispose drops both references before the modal screen's own dispose runs.
 */
#include "guilib/GUIMessageBox.h"

#include "gamelib/ScreenCanvas.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

GUIMessageBox::GUIMessageBox(int32_t id) : GUIModalScreen(id) {
  textWidget = new GUIWidget(-1);
  textWidget->setSize(ScreenCanvas::s_screenWidth, (ScreenCanvas::s_screenHeight * 3) >> 2);
  textWidget->setText(u"");
  textWidget->getCaption()->alignment = 10;
  textWidget->parentAnchor = 10;
  textWidget->anchor = 10;
  addChild(textWidget);
  scrollBar = new GUIVScrollBar(textWidget, 0, 0, 0, 0, -1);
  scrollBar->parentAnchor = 9;
  scrollBar->anchor = 9;
  addChild(scrollBar);
}

GUIMessageBox::~GUIMessageBox() = default;

void GUIMessageBox::dispose() {
  scrollBar = nullptr;
  textWidget = nullptr;
  GUIModalScreen::dispose();
}

}  // namespace tqm::guilib
