#pragma once
// A vertical scroll bar of another widget, made of two buttons, a track and a draggable thumb
// in its layer 1, working entirely through the engine's action kinds.
#include "guilib/GUIWidget.h"

namespace tqm::guilib {

class GUIVScrollBar : public GUIWidget {
 public:
  DOBJECT_CLASS_NAME(GUIVScrollBar)

  // A page step of 0 is half the scrolled widget's client height; a line step of 0 the scroll
  // operations' default. Replaces the scrolled widget's actions for events 12, 13 and 14.
  GUIVScrollBar(DPtr<GUIWidget> scrolled, int32_t pageUpStep, int32_t pageDownStep,
                int32_t upStep, int32_t downStep, int32_t id);
  ~GUIVScrollBar() override;

  // Keeps the track between the buttons.
  void onUpdate() override;
  void dispose() override;

  DPtr<GUIWidget> upButton;
  DPtr<GUIWidget> downButton;
  DPtr<GUIWidget> track;
  DPtr<GUIWidget> thumb;
};

}  // namespace tqm::guilib
