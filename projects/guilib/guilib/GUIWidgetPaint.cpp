// Painting of a widget from its appearance parts, its content size and smooth scrolling.
#include <algorithm>
#include <cstdlib>

#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIText.h"
#include "guilib/GUIWidget.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

GUIPoint GUIWidget::partSize(int32_t part) const {
  const DPtr<GUIAnimation> animation = getAppearancePart(part);
  return animation ? animation->getSize() : GUIPoint{};
}

void GUIWidget::paint(DPtr<DGraphics> g, int32_t originX, int32_t originY) {
  DPtr<GUIWidget> self = this;
  if (disposed || !visibleOrShowing()) return;
  if (prePaintCallback && prePaintCallback(self, g) != 0) return;
  const GUIRect saved = GUIEngine::getClip(g);
  fitToFace();
  const int32_t w = width, h = height;
  const GUIPoint placed = placeInParent({0, 0}, true);
  const int32_t px = placed.x + originX, py = placed.y + originY;
  const GUIRect screen = GUIEngine::getScreenRect();
  const bool onScreen =
      px <= screen.width && px + w >= 0 && py <= screen.height && py + h >= 0;
  const bool pending = flags != requestedFlags;
  if (onScreen || pending) {
    paintBackground(g, px, py, w, h);
    const GUIRect client{px + clientX, py + clientY, clientWidth, clientHeight};
    GUIEngine::clipRect(g, client);
    if ((g->getClipWidth() > 0 && g->getClipHeight() > 0) || pending) {
      paintFace(g, client.x, client.y, client.width, client.height);
      paintText(g, client.x, client.y, client.width, client.height);
      paintChildren(g, 0, px, py);
    }
    GUIEngine::setClip(g, saved);
    paintFrame(g, px, py, w, h);
    paintChildren(g, 1, px, py);
  }
  stepTransition();
  if (postPaintCallback) postPaintCallback(self, g);
}

void GUIWidget::paintOverlay(DPtr<DGraphics> g, int32_t originX, int32_t originY) {
  if (disposed || !(flags & Flag::Visible)) return;
  const GUIPoint placed = placeInParent({0, 0}, true);
  paintChildren(g, 2, placed.x + originX, placed.y + originY);
}

void GUIWidget::paintChildren(DPtr<DGraphics> g, int32_t number, int32_t px, int32_t py) {
  for (const DPtr<GUIWidget>& child : childrenOf(number)) child->paint(g, px, py);
}

void GUIWidget::paintBackground(DPtr<DGraphics> g, int32_t px, int32_t py, int32_t w,
                                int32_t h) {
  if (!noFrameInset) {
    const GUIPoint left = partSize(Part::LeftEdge), right = partSize(Part::RightEdge);
    const GUIPoint top = partSize(Part::TopEdge), bottom = partSize(Part::BottomEdge);
    px += left.x;
    w -= left.x + right.x;
    py += top.y;
    h -= top.y + bottom.y;
  }
  if (DPtr<GUIAnimation> fill = getAppearancePart(Part::Fill)) fill->drawTiled(g, px, py, w, h);
}

void GUIWidget::paintFace(DPtr<DGraphics> g, int32_t px, int32_t py, int32_t w, int32_t h) {
  DPtr<GUIAnimation> face = getAppearancePart(Part::Face);
  if (!face) return;
  if (face->tiled) {
    face->drawTiled(g, px, py, w, h);
  } else {
    face->draw(g, px, py);
  }
}

void GUIWidget::paintFrame(DPtr<DGraphics> g, int32_t px, int32_t py, int32_t w, int32_t h) {
  const GUIPoint c0 = partSize(Part::TopLeft), c1 = partSize(Part::TopRight);
  const GUIPoint c2 = partSize(Part::BottomLeft), c3 = partSize(Part::BottomRight);
  if (DPtr<GUIAnimation> edge = getAppearancePart(Part::LeftEdge))
    edge->drawTiled(g, px, py + c0.y, edge->getSize().x, h - c0.y - c2.y);
  if (DPtr<GUIAnimation> edge = getAppearancePart(Part::RightEdge)) {
    const int32_t ew = edge->getSize().x;
    edge->drawTiled(g, px + w - ew, py + c1.y, ew, h - c1.y - c3.y);
  }
  if (DPtr<GUIAnimation> edge = getAppearancePart(Part::TopEdge))
    edge->drawTiled(g, px + c0.x, py, w - c0.x - c1.x, edge->getSize().y);
  if (DPtr<GUIAnimation> edge = getAppearancePart(Part::BottomEdge)) {
    const int32_t eh = edge->getSize().y;
    edge->drawTiled(g, px + c2.x, py + h - eh, w - c2.x - c3.x, eh);
  }
  if (DPtr<GUIAnimation> corner = getAppearancePart(Part::TopLeft)) corner->draw(g, px, py);
  if (DPtr<GUIAnimation> corner = getAppearancePart(Part::TopRight))
    corner->draw(g, px + w - c1.x, py);
  if (DPtr<GUIAnimation> corner = getAppearancePart(Part::BottomLeft))
    corner->draw(g, px, py + h - c2.y);
  if (DPtr<GUIAnimation> corner = getAppearancePart(Part::BottomRight))
    corner->draw(g, px + w - c3.x, py + h - c3.y);
}

GUIRect GUIWidget::captionBox(int32_t px, int32_t py, int32_t w, int32_t h) const {
  if (DPtr<GUIAnimation> face = getAppearancePart(Part::Face)) {
    const GUIRect area = face->getArea(captionArea);
    if (area.width > 0 && area.height > 0)
      return {px + area.x, py + area.y, area.width, area.height};
  }
  return {px, py, w, h};
}

void GUIWidget::paintText(DPtr<DGraphics> g, int32_t px, int32_t py, int32_t w, int32_t h) {
  if (!caption) return;
  const GUIRect box = captionBox(px, py, w, h);
  const GUIRect saved = GUIEngine::getClip(g);
  GUIEngine::clipRect(g, box);
  caption->paint(g, box.x - scrollX, box.y - scrollY, box.width, box.height);
  GUIEngine::setClip(g, saved);
}

void GUIWidget::fitToFace() {
  if (!autoSize) return;
  DPtr<GUIAnimation> face = getAppearancePart(Part::Face);
  if (!face) return;
  const GUIPoint size = face->getSize();
  if (size.x != clientWidth || size.y != clientHeight)
    setClientRect(clientX, clientY, size.x, size.y, true);
}

void GUIWidget::computeContentSize() {
  GUIRect content;
  const std::vector<DPtr<GUIWidget>> children = childrenOf(0);
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!((*child)->flags & Flag::Visible)) continue;
    (*child)->fitToFace();
    const GUIPoint at = (*child)->placeInParent({0, 0}, false);
    content = unionRects(content, {at.x, at.y, (*child)->width, (*child)->height});
  }
  if (caption) content.height = std::max(content.height, caption->getHeight(clientWidth));
  contentX = content.x - marginLeft;
  contentY = content.y - marginTop;
  contentWidth = content.width + marginLeft + marginRight;
  contentHeight = content.height + marginTop + marginBottom;
}

GUIRect GUIWidget::getContentRect() {
  if (contentWidth < 1 || contentHeight < 1) computeContentSize();
  return {contentX, contentY, contentWidth, contentHeight};
}

int32_t GUIWidget::clampScrollX(int32_t v) {
  if (contentWidth < 1 || contentHeight < 1) computeContentSize();
  v = std::min(v, contentX + contentWidth - clientWidth);
  return std::max(v, contentX);
}

int32_t GUIWidget::clampScrollY(int32_t v) {
  if (contentWidth < 1 || contentHeight < 1) computeContentSize();
  v = std::min(v, contentY + contentHeight - clientHeight);
  return std::max(v, contentY);
}

namespace {

// One smoothing step of a displayed position towards its target.
int32_t stepAxis(int32_t shown, int32_t target, int32_t clamped, int32_t clientSize) {
  const int32_t distance = std::abs(clamped - shown);
  if (distance < (clientSize >> 2) + (clientSize >> 1)) {
    const int32_t step = std::max(distance >> 3, 1);
    return target < shown ? shown - step : shown + step;
  }
  return target;
}

// A step of 0 or less is the default: an eighth of the screen, at least 1.
int32_t scrollStep(int32_t step, int32_t screenSize) {
  return step > 0 ? step : std::max(screenSize >> 3, 1);
}

}  // namespace

void GUIWidget::stepScroll() {
  const int32_t oldX = scrollX, oldY = scrollY;
  if (scrollEnabledX && scrollX != targetScrollX)
    scrollX = clampScrollX(stepAxis(scrollX, targetScrollX, clampScrollX(targetScrollX), clientWidth));
  if (scrollEnabledY && scrollY != targetScrollY)
    scrollY =
        clampScrollY(stepAxis(scrollY, targetScrollY, clampScrollY(targetScrollY), clientHeight));
  if (scrollX == oldX && scrollY == oldY) {
    targetScrollY = clampScrollY(targetScrollY);
    targetScrollX = clampScrollX(targetScrollX);
    return;
  }
  handleEvent(Event::ScrollChanged, false, nullptr, 0);
  GUIEngine::getInstance()->stepRequested = true;
}

void GUIWidget::scrollBy(int32_t dx, int32_t dy) {
  targetScrollX = clampScrollX(targetScrollX + dx);
  targetScrollY = clampScrollY(targetScrollY + dy);
}

void GUIWidget::scrollTo(int32_t nx, int32_t ny) {
  targetScrollX = nx;
  targetScrollY = ny;
}

void GUIWidget::scrollToLeft() { targetScrollX = contentX; }

void GUIWidget::scrollToRight() { targetScrollX = contentX + contentWidth - clientWidth; }

void GUIWidget::scrollToTop() { targetScrollY = contentY; }

void GUIWidget::scrollToBottom() { targetScrollY = contentY + contentHeight - clientHeight; }

void GUIWidget::scrollUp(int32_t step) {
  const int32_t s = scrollStep(step, ScreenCanvas::s_screenHeight);
  if (scrollY < targetScrollY) {
    // Whole steps off a move downwards, until it turns upwards.
    const int32_t steps = (targetScrollY - scrollY + s - 1) / s;
    targetScrollY -= steps * s;
  } else {
    targetScrollY = scrollY - s;
  }
  targetScrollY = clampScrollY(targetScrollY);
}

void GUIWidget::scrollDown(int32_t step) {
  const int32_t s = scrollStep(step, ScreenCanvas::s_screenHeight);
  if (targetScrollY < scrollY) {
    const int32_t steps = (scrollY - targetScrollY + s - 1) / s;
    targetScrollY += steps * s;
  } else {
    targetScrollY = scrollY + s;
  }
  targetScrollY = clampScrollY(targetScrollY);
}

void GUIWidget::scrollLeft(int32_t step) {
  const int32_t s = scrollStep(step, ScreenCanvas::s_screenWidth);
  targetScrollX = clampScrollX(std::max(scrollX, targetScrollX) - s);
}

void GUIWidget::scrollRight(int32_t step) {
  const int32_t s = scrollStep(step, ScreenCanvas::s_screenWidth);
  targetScrollX = clampScrollX(std::min(scrollX, targetScrollX) + s);
}

}  // namespace tqm::guilib
