#pragma once
// The frames the play screen draws, fetched from the game pack, and the touch buttons' images
// and places. A pack that lacks a frame play draws fails the load, naming the frame, instead of
// failing later in a painter.
#include <cstdint>

#include "zelvar/application/Game.h"

namespace zelvar {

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

// Entries of PlayImages::s_wallStrips.
enum WallStrip : int32_t { kTopWall, kSideWall, kOuterWall };

struct PlayImages {
  // Made by the loading sequence: [0] the top wall as wide as the screen, [1] the side wall and
  // [2] the outer wall, each as high as the screen. The layout drops [2] when it has no room.
  static inline DPtr<DObjectArrayOf<DImage>> s_wallStrips;
  // The optional "net" frame; without it the net is the top wall strip.
  static inline DPtr<GameImage> s_netImage;
};

inline constexpr int32_t kBonusIconCount = 15;

// Frame `index` of a set.
inline DPtr<GameImage> frameOf(DPtr<FrameSet> set, int32_t index) { return set[index]; }

// Fetches the frames of play (Game::s_bgObjectFrames ...) and the net frame from
// Game::s_gamePack under the progress bar, checks them, has the panel images loaded and
// makes the touch buttons. Throws an IllegalState exception naming the first frame the pack
// lacks or holds too few of.
void loadPlayImages();
// Icon `name` for BonusKind `kind`; its ending picks the capsule: "_b" 0, "_g" 2, others 1.
void loadBonusImage(DPtr<ImageManager> pack, int32_t kind, const char16_t* name);
// The capsule class of an icon name.
int32_t capsuleClassOf(std::u16string_view iconName);
// The four touch buttons with their images ("but_launch", "but_pause", "but_radio_l",
// "but_radio_r"; a missing one is 0 x 0) at their places on the screen.
void makeTouchButtons();
// Drops the panel images, the frames of play and the net frame.
void releaseGameImages();

}  // namespace zelvar
