#pragma once
// A modal screen showing a centred text three quarters of the screen high, with a scroll bar.
#include "guilib/GUIModalScreen.h"
#include "guilib/GUIVScrollBar.h"

namespace tqm::guilib {

class GUIMessageBox : public GUIModalScreen {
 public:
  DOBJECT_CLASS_NAME(GUIMessageBox)

  explicit GUIMessageBox(int32_t id);
  ~GUIMessageBox() override;

  void dispose() override;
  // The client puts the message on it with setText.
  DPtr<GUIWidget> getTextWidget() const { return textWidget; }
  DPtr<GUIVScrollBar> getScrollBar() const { return scrollBar; }

  DPtr<GUIWidget> textWidget;
  DPtr<GUIVScrollBar> scrollBar;
};

}  // namespace tqm::guilib
