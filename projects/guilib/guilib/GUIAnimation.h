#pragma once
// The drawable of an appearance part or of an animation in mark-up text: kind 0 steps the frame
// records of an animation, kind 1 is a filled and outlined box, kind 2 an image.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "gamelib/Animation.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "guilib/GUIGeometry.h"

namespace tqm::guilib {

using lang::DObject;
using lang::DPtr;
using microedition::lcdui::DGraphics;
using microedition::lcdui::DImage;

// The animations of an image pack, picked by index.
using AnimationPack = lang::DObjectArrayOf<gamelib::Animation>;

namespace AnimationKind {
inline constexpr int32_t Frames = 0;
inline constexpr int32_t Box = 1;
inline constexpr int32_t Picture = 2;
}  // namespace AnimationKind

class GUIAnimation : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIAnimation)

  // A box; -1 leaves out the fill or the outline.
  GUIAnimation(int32_t fillColor, int32_t borderColor);
  explicit GUIAnimation(DPtr<DImage> image);
  // Animation `frameIndex` of a pack; the client sets `loop`.
  GUIAnimation(DPtr<AnimationPack> pack, int32_t frameIndex);
  ~GUIAnimation() override;

  // One step of drawing at (x, y); `withOffset` adds the animation's offset (kind 0), and
  // `frameA`, `frameB` go to the animation's frame draw as they are.
  void draw(DPtr<DGraphics> g, int32_t x, int32_t y, bool withOffset = false, int32_t frameA = 0,
            int32_t frameB = 0);
  // Repeats the drawable over the rectangle, inside it; a box fills it.
  void drawTiled(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                 bool withOffset = false);
  // Kind 0: the bounding rectangle's size; kind 2: the image's.
  GUIPoint getSize() const;
  // A named sub-rectangle of the current step's frame records; empty when absent and for other
  // kinds.
  GUIRect getArea(int32_t index) const;
  // Kind 0: the pack's animation at `frameIndex`; null when there is none.
  DPtr<gamelib::Animation> getFrameImage() const;
  void setFrame(int32_t n);
  void setFinished(bool b);
  // Kind 0: whether the last step ended the run; the other kinds have nothing to wait for.
  bool isFinished() const;

  int32_t kind;
  DPtr<AnimationPack> pack;
  DPtr<DImage> image;
  int32_t fillColor = -1;
  int32_t borderColor = -1;
  int32_t width = 0, height = 0;
  int32_t frameIndex = 0;
  int32_t frame = 0;
  bool loop = false;
  bool finished = false;
  bool tiled = true;
  int32_t tileAlign = 0;
  int32_t effectMode = 0;
  int32_t effectAlpha = 255;
  int32_t effectValue = 0;
  DPtr<DObject> effectObject;

 private:
  void drawBox(const DPtr<DGraphics>& g, int32_t x, int32_t y, int32_t w, int32_t h) const;
  // The current step of `animation` with its bounding rectangle's top-left corner at (x, y);
  // gives the step that follows.
  int32_t drawStep(const DPtr<DGraphics>& g, gamelib::Animation& animation, int32_t x, int32_t y,
                   int32_t frameA, int32_t frameB) const;
  void endStep(int32_t next);
};

}  // namespace tqm::guilib
