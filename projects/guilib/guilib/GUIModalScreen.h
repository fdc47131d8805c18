#pragma once
// A full-screen screen with two soft-key buttons in its overlay; up and down move the focus.
#include "guilib/GUIWidget.h"

namespace tqm::guilib {

class GUIModalScreen : public GUIWidget {
 public:
  DOBJECT_CLASS_NAME(GUIModalScreen)

  explicit GUIModalScreen(int32_t id);
  ~GUIModalScreen() override;

  void dispose() override;
  DPtr<GUIWidget> getLeftButton() const { return leftButton; }
  DPtr<GUIWidget> getRightButton() const { return rightButton; }

  DPtr<GUIWidget> leftButton;
  DPtr<GUIWidget> rightButton;
};

}  // namespace tqm::guilib
