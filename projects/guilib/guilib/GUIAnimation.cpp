/*
 * Draws one of three drawables and, for the frames kind, advances the animation one step per draw.
 * A box fills and outlines a rectangle, and an image is drawn at its top-left corner. The frames
 * kind looks up its animation in a pack, draws the current step and keeps the step the animation
 * returns; while steps remain or the run loops, it sets the engine's stepRequested flag, otherwise
 * it marks the run finished. drawTiled repeats the drawable across a clipped rectangle, starting
 * the grid so the leftover falls on the aligned side, and then restores the caller's clip.
 */
#include "guilib/GUIAnimation.h"

#include "guilib/GUIEngine.h"

namespace tqm::guilib {

namespace {

// Where tiling starts so that the remainder falls as the alignment asks.
// `align` is 1 for the far edge and 2 for the centre, on either axis.
int32_t tileStart(int32_t align, int32_t span, int32_t tile) {
  // Example: span 100 with tile 30 leaves rest 10. Far-edge alignment starts at -20, so tiles at
  // -20, 10, 40 and 70 end flush at 100. Centring starts at -10, so the grid overhangs by 10 on
  // each side.
  const int32_t rest = span % tile;
  if (align == 1) return rest - tile;
  if (align == 2 && rest != 0) return rest / 2 - tile / 2;
  return 0;
}

}  // namespace

GUIAnimation::GUIAnimation(int32_t fillColor, int32_t borderColor)
    : kind(AnimationKind::Box), fillColor(fillColor), borderColor(borderColor) {}

GUIAnimation::GUIAnimation(DPtr<DImage> image)
    : kind(AnimationKind::Picture), image(std::move(image)) {}

GUIAnimation::GUIAnimation(DPtr<AnimationPack> pack, int32_t frameIndex)
    : kind(AnimationKind::Frames), pack(std::move(pack)), frameIndex(frameIndex) {}

GUIAnimation::~GUIAnimation() = default;

void GUIAnimation::drawBox(const DPtr<DGraphics>& g, int32_t x, int32_t y, int32_t w,
                           int32_t h) const {
  if (w <= 0 || h <= 0) return;
  // The caller's colour is saved so that drawing the box leaves it unchanged.
  const int32_t saved = g->getColor();
  if (fillColor != -1) {
    g->setColor(fillColor);
    g->fillRect(x, y, w, h);
  }
  if (borderColor != -1) {
    g->setColor(borderColor);
    // Shrinking by one keeps the outline inside the w by h area, because the lcdui outline covers
    // width plus one pixels.
    g->drawRect(x, y, w - 1, h - 1);
  }
  g->setColor(saved);
}

void GUIAnimation::endStep(int32_t next) {
  // A returned step of 0 ends a non-looping run, which keeps its current frame. Otherwise the next
  // step is stored and the engine is asked for another draw.
  if (!loop && next == 0) {
    finished = true;
    return;
  }
  GUIEngine::getInstance()->stepRequested = true;
  finished = false;
  frame = next;
}

int32_t GUIAnimation::drawStep(const DPtr<DGraphics>& g, gamelib::Animation& animation, int32_t x,
                               int32_t y, int32_t frameA, int32_t frameB) const {
  // The effect draw draws nothing and ends the run.
  if (effectMode != 0) return 0;
  const gamelib::Animation::Box& box = animation.bounds();
  // The bounds are subtracted so that (x, y) names the bounding rectangle's corner rather than the
  // animation's origin. The 64-bit sums keep the shift from overflowing before the clamp.
  return animation.drawFrame(g, clampToInt(int64_t{x} - box.left),
                             clampToInt(int64_t{y} - box.top), frame, frameA, frameB);
}

void GUIAnimation::draw(DPtr<DGraphics> g, int32_t x, int32_t y, bool withOffset,
                        int32_t frameA, int32_t frameB) {
  switch (kind) {
    case AnimationKind::Box:
      drawBox(g, x, y, width, height);
      break;
    case AnimationKind::Picture:
      // Effect modes draw nothing.
      if (image && effectMode == 0) g->drawImage(image, x, y, 0, 0);
      break;
    case AnimationKind::Frames: {
      const DPtr<gamelib::Animation> animation = getFrameImage();
      // Without an animation there is nothing to step, looped or not: the run ends at once, so
      // that a transition waiting on it completes and no step is asked for again and again.
      if (!animation) {
        finished = true;
        break;
      }
      if (withOffset) {
        x = clampToInt(int64_t{x} + animation->offset().x);
        y = clampToInt(int64_t{y} + animation->offset().y);
      }
      endStep(drawStep(g, *animation, x, y, frameA, frameB));
      break;
    }
    default:
      break;
  }
}

void GUIAnimation::drawTiled(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                             bool withOffset) {
  const GUIRect saved = GUIEngine::getClip(g);
  const DPtr<gamelib::Animation> animation = getFrameImage();
  if (withOffset && animation) {
    x = clampToInt(int64_t{x} + animation->offset().x);
    y = clampToInt(int64_t{y} + animation->offset().y);
  }
  GUIEngine::clipRect(g, {x, y, w, h});
  if (kind == AnimationKind::Box) {
    drawBox(g, x, y, w, h);
  } else {
    const GUIPoint tile = getSize();
    // A tile without size would never cover the rectangle.
    if (tile.x > 0 && tile.y > 0 && w > 0 && h > 0) {
      // The low two bits of tileAlign pick the horizontal alignment and the next two bits pick the
      // vertical one.
      const int32_t startX = x + tileStart(tileAlign & 3, w, tile.x);
      const int32_t startY = y + tileStart((tileAlign >> 2) & 3, h, tile.y);
      int32_t next = 0;
      for (int32_t ty = startY; ty < y + h; ty += tile.y) {
        for (int32_t tx = startX; tx < x + w; tx += tile.x) {
          if (animation) {
            // Every tile draws the same current step, and the step returned by the last tile is
            // the one kept.
            next = drawStep(g, *animation, tx, ty, 0, 0);
          } else if (effectMode == 0) {
            g->drawImage(image, tx, ty, 0, 0);
          }
        }
      }
      // Unlike draw, a non-looping run that returns step 0 here leaves both frame and finished
      // untouched.
      if (animation && (next != 0 || loop)) {
        GUIEngine::getInstance()->stepRequested = true;
        frame = next;
      }
    }
  }
  GUIEngine::setClip(g, saved);
}

GUIPoint GUIAnimation::getSize() const {
  if (kind == AnimationKind::Picture && image) return {image->getWidth(), image->getHeight()};
  if (const DPtr<gamelib::Animation> animation = getFrameImage()) {
    const gamelib::Animation::Box& box = animation->bounds();
    // The size is right minus left and bottom minus top, computed in 64 bits and then clamped.
    return {clampToInt(int64_t{box.right} - box.left), clampToInt(int64_t{box.bottom} - box.top)};
  }
  return {0, 0};
}

GUIRect GUIAnimation::getArea(int32_t index) const {
  GUIRect area;
  if (DPtr<gamelib::Animation> animation = getFrameImage())
    animation->findFrame(index, frame, area.x, area.y, area.width, area.height);
  return area;
}

DPtr<gamelib::Animation> GUIAnimation::getFrameImage() const {
  if (kind != AnimationKind::Frames || !pack || frameIndex < 0 || frameIndex >= pack->length)
    return nullptr;
  return pack[frameIndex];
}

void GUIAnimation::setFrame(int32_t n) {
  if (kind == AnimationKind::Frames) frame = n;
}

void GUIAnimation::setFinished(bool b) {
  if (kind == AnimationKind::Frames) finished = b;
}

bool GUIAnimation::isFinished() const { return kind != AnimationKind::Frames || finished; }

}  // namespace tqm::guilib
