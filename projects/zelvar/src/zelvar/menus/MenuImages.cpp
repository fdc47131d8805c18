/*
 * Loads the menu screens' images from Game::s_menuPack into MenuStatics and Game statics, and
 * assembles the help pictures from the menu and game packs. Pieces every menu draws are fetched
 * with requireImage or requireImages; the frame pieces and the per-side soft-key plates may be
 * missing. The help array holds one menu-pack copy, then the game-pack copies, then bonus icons
 * composed onto their capsules, then the optional info picture. Game::s_menuImagesLoaded is set
 * only after everything else is loaded. releaseMenuStatics clears it again.
 */
#include "zelvar/menus/MenuImages.h"

#include <initializer_list>
#include <iterator>

#include "common/lang/DObjectArray.h"
#include "gamelib/GameImage.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/HelpCopies.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameImage;
using tqm::microedition::lcdui::DGraphics;
using S = MenuStatics;

// Four lit phases, each made of four LED pieces, named "ledOn0-" to "ledOn3-".
constexpr int32_t kLedPhases = 4;
constexpr int32_t kLedPieces = 4;

// Help pictures 14..28: bonus icons on their capsules.
constexpr const char16_t* kHelpBonusIcons[] = {
    u"net_g",     u"ice_g",    u"fire_g",  u"speed-up_n", u"speed-down_n",
    u"enlarge_g", u"shrink_b", u"ghost_b", u"radio_n",    u"3balls_g",
    u"glue_n",    u"clock_n",  u"auto_n",  u"gun_g",      u"mine_g",
};
// One menu copy, the game copies and these icons must add up to kPackHelpImages, or the build
// fails; with 15 icons this leaves 13 game copies.
static_assert(1 + std::size(kHelpGameCopies) + std::size(kHelpBonusIcons) == kPackHelpImages);

// The named frame, else the shared fallback; null when both are missing.
DPtr<GameImage> frameOr(const DPtr<ImageManager>& pack, const char16_t* name,
                        const char16_t* fallback) {
  DPtr<GameImage> frame = pack->getImage(name);
  return frame ? frame : pack->getImage(fallback);
}

// The images in the given order, each one fetched with requireImage.
DPtr<DObjectArrayOf<GameImage>> frames(const DPtr<ImageManager>& pack,
                                       std::initializer_list<const char16_t*> names) {
  DPtr<DObjectArrayOf<GameImage>> array =
      new DObjectArrayOf<GameImage>(static_cast<int32_t>(names.size()));
  int32_t i = 0;
  for (const char16_t* name : names) array[i++] = pack->requireImage(name);
  return array;
}

// Every help picture of the packs is needed: the help texts name them by number.
DPtr<DImage> helpPicture(const DPtr<ImageManager>& pack, DPtr<DImage> picture) {
  if (!picture) pack->failAsDamaged();
  return picture;
}

DPtr<DObjectArrayOf<DImage>> helpImages() {
  // 29 entries, or 30 when there is an info picture.
  const int32_t count = kPackHelpImages + (Game::s_infoImage ? 1 : 0);
  DPtr<DObjectArrayOf<DImage>> images = new DObjectArrayOf<DImage>(count);
  const DPtr<ImageManager>& menu = Game::s_menuPack;
  const DPtr<ImageManager>& game = Game::s_gamePack;
  int32_t i = 0;
  // Entry 0 comes from the menu pack; entries 1 to 13 and 14 to 28 come from the game pack.
  images[i++] = helpPicture(menu, menu->createImage(new DString(kHelpMenuCopy)));
  for (const char* name : kHelpGameCopies)
    images[i++] = helpPicture(game, game->createImage(new DString(name)));
  for (const char16_t* name : kHelpBonusIcons)
    images[i++] = helpPicture(game, composeBonusIcon(game, name));
  // Here i is kPackHelpImages, so the info picture is the last entry.
  if (Game::s_infoImage) images[i] = Game::s_infoImage;
  return images;
}

}  // namespace

void loadMenuImages() {
  const DPtr<ImageManager>& pack = Game::s_menuPack;
  // Every menu draws these: a pack without one is damaged. The frame pieces and the soft-key
  // plates the data set may leave out.
  S::s_itemImages = frames(pack, {u"itemSteelL", u"itemSteelC", u"itemSteelR"});
  // The LED pieces; layoutMenuScreens reads the height of piece 2.
  S::s_ledNoneFrames = pack->requireImages(u"ledNone", kLedPieces);
  S::s_ledOffFrames = pack->requireImages(u"ledOff", 1);
  DPtr<DObjectArrayOf<FrameSet>> ledOn = new DObjectArrayOf<FrameSet>(kLedPhases);
  for (int32_t phase = 0; phase < kLedPhases; ++phase)
    ledOn[phase] = pack->requireImages(DPtr<DString>(u"ledOn") + phase + u"-", kLedPieces);
  S::s_ledOnFrames = ledOn;
  // Entry 0 is the left arrow, entry 1 the right.
  DPtr<DObjectArrayOf<FrameSet>> arrows = new DObjectArrayOf<FrameSet>(2);
  arrows[0] = pack->requireImages(u"itemLOn", 1);
  arrows[1] = pack->requireImages(u"itemROn", 1);
  S::s_itemArrowFrames = arrows;
  // Without the frame pieces the pages have the plain frame.
  S::s_frameImages = pack->getImages(u"info");
  S::s_infoScrollImage = pack->requireImage(u"infoScroll");
  S::s_infoScrollUpImage = pack->requireImage(u"infoScrollLU");
  S::s_infoScrollDownImage = pack->requireImage(u"infoScrollLD");
  S::s_infoScrollLeftImage = pack->requireImage(u"infoScrollLL");
  S::s_infoScrollRightImage = pack->requireImage(u"infoScrollLR");
  S::s_progressStepImage = pack->requireImage(u"progressStep");
  DPtr<DObjectArrayOf<GameImage>> softKeys = new DObjectArrayOf<GameImage>(2);
  softKeys[0] = frameOr(pack, u"softLeft", u"softKey");
  softKeys[1] = frameOr(pack, u"softRight", u"softKey");
  Game::s_softKeyImages = softKeys;
  // Needs Game::s_gamePack as well as the menu pack.
  S::s_helpImages = helpImages();
  Game::s_menuImagesLoaded = true;
}

DPtr<DImage> composeBonusIcon(DPtr<ImageManager> pack, DPtr<DString> name) {
  DPtr<GameImage> icon = pack->getImage(name);
  // By suffix: "shrink_b" takes bonus_b0 and "glue_n" takes bonus_n0. Every other name, "gun_g"
  // included, takes bonus_g0.
  const char16_t* capsuleName = name->endsWith(u"_b")   ? u"bonus_b0"
                                : name->endsWith(u"_n") ? u"bonus_n0"
                                                        : u"bonus_g0";
  DPtr<GameImage> capsule = pack->getImage(capsuleName);
  if (!icon || !capsule) return nullptr;
  // The result has the capsule's size. Black goes under the capsule so that clear pixels come out
  // black.
  DPtr<DImage> result = DImage::createImage(capsule->width, capsule->height);
  DPtr<DGraphics> g = result->getGraphics();
  g->setColor(0x000000);
  g->fillRect(0, 0, result->getWidth(), result->getHeight());
  capsule->draw(g, 0, 0, false, 255);
  // A 12-pixel icon on a 20-pixel capsule goes in at 4. An icon larger than the capsule gets a
  // negative offset and is cut.
  icon->draw(g, (capsule->width - icon->width) >> 1, (capsule->height - icon->height) >> 1, false,
             255);
  return result;
}

void releaseMenuStatics() {
  S::s_itemImages = nullptr;
  S::s_itemArrowFrames = nullptr;
  S::s_ledOffFrames = nullptr;
  S::s_ledNoneFrames = nullptr;
  S::s_ledOnFrames = nullptr;
  S::s_frameImages = nullptr;
  S::s_infoScrollImage = nullptr;
  S::s_infoScrollUpImage = nullptr;
  S::s_infoScrollDownImage = nullptr;
  Game::s_softKeyImages = nullptr;
  S::s_helpImages = nullptr;
  Game::s_menuImagesLoaded = false;
}

}  // namespace zelvar
