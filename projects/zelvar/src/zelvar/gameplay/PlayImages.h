#pragma once
// The frames the play screen draws, fetched from the game pack, and the touch buttons' images
// and places. A pack that lacks a frame play draws fails the load, naming the frame, instead of
// failing later in a painter.
#include <cstdint>

#include "common/lang/DTypedArray.h"
#include "zelvar/application/Game.h"

namespace zelvar {

using FrameSet = tqm::lang::DTypedArray<GameImage>;
using FrameSets = DObjectArrayOf<FrameSet>;

enum BallFrameSet : int32_t {
  kBallNormal,
  kBallGhost,
  kBallFire,
  kBallIce,
  kBallModeSix,
  kBallMine,
  kBallRocket,
};

enum TrailFrameSet : int32_t { kTrailFire, kTrailIce, kTrailFlame };

struct PlayImages {
  // Opened by the loading sequence ("img/game.pack").
  static inline DPtr<ImageManager> s_gamePack;
  // Made by the loading sequence: [0] the top wall as wide as the screen, [1] the side wall and
  // [2] the outer wall, each as high as the screen. The layout drops [2] when it has no room.
  static inline DPtr<DObjectArrayOf<DImage>> s_wallStrips;

  // Background creatures by kind: each left-swimming set followed by its mirror.
  static inline DPtr<FrameSets> s_bgObjectFrames;
  // By BallFrameSet.
  static inline DPtr<FrameSets> s_ballFrames;
  // By TrailFrameSet.
  static inline DPtr<FrameSets> s_trailFrames;
  static inline DPtr<FrameSet> s_splashFrames;
  // The paddle by size step.
  static inline DPtr<FrameSet> s_paddleFrames;
  // Radio antenna animation per size step.
  static inline DPtr<FrameSets> s_gluePaddleFrames;
  static inline DPtr<FrameSet> s_paddleLeftEdgeFrames;
  static inline DPtr<FrameSet> s_paddleRightEdgeFrames;
  static inline DPtr<FrameSet> s_gunFrames;
  static inline DPtr<FrameSet> s_gunFrames2;
  static inline DPtr<FrameSet> s_gunRightFrames;
  static inline DPtr<FrameSet> s_gunLeftFrames;
  // Paddle body overlay per size step: frames 0 and 1 idle, 2 hit.
  static inline DPtr<FrameSets> s_icePaddleFrames;
  static inline DPtr<GameImage> s_solidBlockImage;
  static inline DPtr<GameImage> s_hardBlockImage;
  // Cell kinds 2..5.
  static inline DPtr<FrameSets> s_blockFrames;
  static inline DPtr<FrameSet> s_frozenFrames;
  static inline DPtr<FrameSet> s_bombFrames;
  static inline DPtr<FrameSet> s_growthFrames;
  // Frame 0 recharging, 1 ready.
  static inline DPtr<FrameSet> s_teleportFrames;
  // Per sensor kind: frame 0 closed .. last open.
  static inline DPtr<FrameSets> s_sensorFrames;
  // Capsule bodies by class.
  static inline DPtr<FrameSets> s_capsuleFrames;
  // Icon and capsule class per BonusKind 0..14.
  static inline DPtr<DObjectArrayOf<GameImage>> s_bonusImages;
  static inline DPtr<DintArray> s_bonusClasses;
  static inline DPtr<GameImage> s_antennaImage;
  static inline DPtr<FrameSet> s_explosionFrames;
  static inline DPtr<FrameSet> s_blockBreakFrames;
  static inline DPtr<FrameSet> s_iceBreakFrames;
  // The optional "net" frame; without it the net is the top wall strip.
  static inline DPtr<GameImage> s_netImage;
};

inline constexpr int32_t kBonusIconCount = 15;

// Frame `index` of a set.
inline DPtr<GameImage> frameOf(DPtr<FrameSet> set, int32_t index) { return set[index]; }

// Fetches every frame above from PlayImages::s_gamePack under the progress bar, checks them,
// has the panel images loaded and makes the touch buttons. Throws an IllegalState exception
// naming the first frame the pack lacks or holds too few of.
void loadPlayImages();
// Icon `name` for BonusKind `kind`; its ending picks the capsule: "_b" 0, "_g" 2, others 1.
void loadBonusImage(DPtr<ImageManager> pack, int32_t kind, const char16_t* name);
// The capsule class of an icon name.
int32_t capsuleClassOf(std::u16string_view iconName);
// The four touch buttons with their images ("but_launch", "but_pause", "but_radio_l",
// "but_radio_r"; a missing one is 0 x 0) at their places on the screen.
void makeTouchButtons();
// Drops the panel images and every image above but the pack and the wall strips.
void releaseGameImages();

}  // namespace zelvar
