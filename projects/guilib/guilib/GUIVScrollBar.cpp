/*
 * Builds a vertical scroll bar from plain widgets in layer 1: up and down buttons, and a track
 * that holds a draggable thumb. Presses on the buttons and track and drags of the thumb fire bound
 * actions on the scrolled widget, and the scrolled widget's scroll change moves the thumb through
 * another bound action. onUpdate keeps the track as wide as the bar and as tall as the bar minus
 * both buttons.
 */
#include "guilib/GUIVScrollBar.h"

namespace tqm::guilib {

namespace {

DPtr<GUIWidget> makePart(int32_t anchors, bool autoSize) {
  DPtr<GUIWidget> part = new GUIWidget(-1);
  part->parentAnchor = anchors;
  part->anchor = anchors;
  part->layer = 1;
  part->autoSize = autoSize;
  return part;
}

}  // namespace

GUIVScrollBar::GUIVScrollBar(DPtr<GUIWidget> scrolled, int32_t pageUpStep, int32_t pageDownStep,
                             int32_t upStep, int32_t downStep, int32_t id)
    : GUIWidget(id) {
  thumb = makePart(2, true);
  thumb->draggable = true;
  track = makePart(10, false);
  track->addChild(thumb);
  upButton = makePart(2, true);
  addChild(upButton);
  downButton = makePart(6, true);
  addChild(downButton);
  addChild(track);

  upButton->bindActionFor(scrolled, Event::PenHeld, 17, upStep, nullptr, nullptr);
  downButton->bindActionFor(scrolled, Event::PenHeld, 18, downStep, nullptr, nullptr);
  scrolled->bindAction(Event::ScrollChanged, 25, 0, thumb, nullptr);
  track->bindActionFor(scrolled, Event::PenHeld, 27, 0, thumb, nullptr);
  thumb->bindActionFor(scrolled, Event::Drag, 29, 0, thumb, nullptr);
  // Uses half the client height at construction; later size changes of the scrolled widget do not
  // change these steps.
  if (pageUpStep == 0) pageUpStep = scrolled->clientHeight >> 1;
  if (pageDownStep == 0) pageDownStep = scrolled->clientHeight >> 1;
  scrolled->bindAction(Event::PageUp, 17, pageUpStep, nullptr, nullptr);
  scrolled->bindAction(Event::PageDown, 18, pageDownStep, nullptr, nullptr);
}

GUIVScrollBar::~GUIVScrollBar() = default;

void GUIVScrollBar::onUpdate() {
  runUpdateCallbacks([this] {
    const int32_t trackHeight = height - upButton->height - downButton->height;
    if (track->width != width || track->height != trackHeight) track->setSize(width, trackHeight);
  });
}

void GUIVScrollBar::dispose() {
  upButton = nullptr;
  downButton = nullptr;
  track = nullptr;
  thumb = nullptr;
  GUIWidget::dispose();
}

}  // namespace tqm::guilib
