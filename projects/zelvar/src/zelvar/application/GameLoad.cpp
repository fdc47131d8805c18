// The loading sequence: every resource of the game in a fixed order under a seven-segment
// progress bar, the texts, menus, sound list and key screen, and the settings record. Only the
// progress frames may be missing; any other failure leaves the load to its caller.
#include "common/io/D7zipInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/application/ScreenLayout.h"
#include "zelvar/application/Settings.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageTexts.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ImageFont;
using tqm::gamelib::ScreenCanvas;
using tqm::io::D7zipInputStream;
using tqm::lang::DboolArray;
using tqm::lang::DExceptionBase;
using tqm::lang::DSystem;
using M = MenuStatics;

// One row of the sound list: the file, the sound type the manager stops, pauses and resumes it by
// (kMenuSoundType or kPlaySoundType), and its group.
struct SoundEntry {
  const char16_t* file;
  int32_t type;
  int32_t group;
};

// The index is the sound number everywhere; group 1 is the in-game music.
constexpr SoundEntry kSounds[] = {
    {u"/snd/snd_hit_01", 1, 3},   {u"/snd/snd_hit_02", 1, 3}, {u"/snd/snd_bomb", 1, 3},
    {u"/snd/snd_hit_ice", 1, 3},  {u"/snd/snd_hit_db", 1, 3}, {u"/snd/snd_hit_slime", 1, 3},
    {u"/snd/snd_tel", 1, 3},      {u"/snd/snd_no", 1, 3},     {u"/snd/snd_fire", 1, 3},
    {u"/snd/game_start", 1, 3},   {u"/snd/in_the_end", 1, 3}, {u"/snd/intro", 0, 0},
    {u"/snd/game_over", 0, 0},    {u"/snd/menu_move", 0, 2},  {u"/snd/menu_ok", 0, 2},
    {u"/snd/menu_popup", 0, 2},   {u"/snd/game1", 1, 1},      {u"/snd/game2", 1, 1},
    {u"/snd/game3", 1, 1},
};
// The groups used in kSounds run 0..3, so the manager is told of 4.
constexpr int32_t kSoundGroups = 4;
constexpr int32_t kKeyConfigActions = 31;
constexpr char16_t kApplicationName[] = u"ZelvarOndel";
constexpr char16_t kMenuBackground[] = u"water";

// Stores the segment the loading screen paints and repaints at once, so the bar moves forward
// while load() is still running rather than only after it returns.
void showLoadStep(int32_t step) {
  Game::s_loadStep = step;
  GameLib::repaintNow();
}

// Frames fetched before a failure stay; the bar is drawn only when the first one exists.
void loadProgressImages() {
  // The pack is opened outside the try, so a missing pack file still reaches the caller. Only the
  // lookups are guarded: if "progressBarOff" is missing, entry 0 stays set and entries 1 and 2
  // stay null.
  Game::s_progressPack = new ImageManager(u"img/progress.pack");
  Game::s_progressImages = new DObjectArrayOf<GameImage>(3);
  try {
    Game::s_progressImages[0] = Game::s_progressPack->getImage(u"progressBar");
    Game::s_progressImages[1] = Game::s_progressPack->getImage(u"progressBarOff");
    Game::s_progressImages[2] = Game::s_progressPack->getImage(u"progressBarOn");
  } catch (const DExceptionBase&) {
  }
}

void createSoundManager() {
  // Three parallel arrays are filled by the same index, so sound i keeps the number it has in
  // kSounds (19 entries).
  constexpr int32_t count = static_cast<int32_t>(std::size(kSounds));
  DPtr<DObjectArrayOf<DString>> names = new DObjectArrayOf<DString>(count);
  DPtr<DintArray> types = new DintArray(count);
  DPtr<DintArray> groups = new DintArray(count);
  for (int32_t i = 0; i < count; ++i) {
    names[i] = kSounds[i].file;
    types[i] = kSounds[i].type;
    groups[i] = kSounds[i].group;
  }
  Game::s_soundManager = new SoundManager();
  Game::s_soundManager->init(names, types, groups, kSoundGroups, true);
}

// Tiles `tile` along one axis of a new image of `width` x `height`, from `start` by `step`
// while `more` holds; a tile without extent along the axis is drawn once.
template <class More>
DPtr<DImage> tiledStrip(const DPtr<GameImage>& tile, int32_t width, int32_t height, bool across,
                        int32_t start, int32_t step, More more) {
  // The first tile is always drawn because of at == start. The extent > 0 test stops a zero-sized
  // tile from looping forever, since its step would be 0.
  DPtr<DImage> strip = DImage::createImage(width, height);
  DPtr<DGraphics> g = strip->getGraphics();
  const int32_t extent = across ? tile->width : tile->height;
  for (int32_t at = start; at == start || (extent > 0 && more(at)); at += step)
    tile->draw(g, across ? at : 0, across ? 0 : at, true, 255);
  return strip;
}

DPtr<DImage> screenWideStrip(const DPtr<GameImage>& tile) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  // Example: screen width 240 and tile width 100 give x = 0, 100 and 200; the loop stops at 300.
  return tiledStrip(tile, width, tile->height, true, 0, tile->width,
                    [width](int32_t x) { return x < width; });
}

// Built upward from the screen's bottom edge.
DPtr<DImage> screenHighStrip(const DPtr<GameImage>& tile) {
  // Example: screen height 320 and tile height 100 give draws at y = 320, 220, 120, 20 and -80;
  // the loop stops at -180, which is not above -100.
  const int32_t height = ScreenCanvas::s_screenHeight;
  const int32_t tileHeight = tile->height;
  return tiledStrip(tile, tile->width, height, false, height, -tileHeight,
                    [tileHeight](int32_t y) { return y > -tileHeight; });
}

void loadGameAndPanelPacks() {
  Game::s_gamePack = new ImageManager(u"img/game.pack");
  Game::s_gamePack->convertForScreen();
  Game::s_particleImages = Game::s_gamePack->getImages(u"bubble");
  Game::s_panelPack = new ImageManager(u"img/panel.pack");
  Game::s_panelPack->convertForScreen();
  DPtr<GameImage> horizontal = Game::s_gamePack->getImage(u"border-h");
  DPtr<GameImage> vertical = Game::s_gamePack->getImage(u"border-v");
  // The game pack's lookups are split across steps 0, 1 and 2 so the bar advances during this slow
  // part.
  showLoadStep(1);
  DPtr<GameImage> outer = Game::s_gamePack->getImage(u"borderV");
  // One array serves as both the menus' border strips and play's wall strips. Entry 0 is the
  // screen-wide horizontal border, and entries 1 and 2 are the screen-high inner and outer
  // vertical borders.
  DPtr<DObjectArrayOf<DImage>> strips = new DObjectArrayOf<DImage>(3);
  strips[0] = screenWideStrip(horizontal);
  strips[1] = screenHighStrip(vertical);
  strips[2] = screenHighStrip(outer);
  M::s_borderStrips = strips;
  PlayImages::s_wallStrips = strips;
  showLoadStep(2);
}

// Which options the device offers decides the list and the values its LEDs start with.
void buildOptionsMenu(const DPtr<StringManager>& table) {
  const bool touch = isTouchScreen();
  const bool accelerometer = DSystem::getIntProperty(u"sensor.accelerometer") != 0;
  const bool keys = DSystem::getIntProperty(u"input.keys") != 0;
  DPtr<DboolArray> values;
  // The three value lists hold 6, 7 and 8 entries, one per option the device gets. Only the keyed
  // list's first value depends on the device, through "input.keys".
  if (touch && !accelerometer)
    values = new DboolArray(6, 0, false, true, true, false, false, true);
  else if (touch)
    values = new DboolArray(7, 0, false, true, true, false, false, false, true);
  else
    values = new DboolArray(8, 0, keys, false, true, true, true, false, false, true);
  Game::s_optionsMenu = new GameMenu();
  Game::s_optionsMenu->setItemsWithLeds(table->getString(optionsMenuKey()), values);
}

DPtr<GameMenu> newMenu(const DPtr<DString>& items) {
  DPtr<GameMenu> menu = new GameMenu();
  menu->setItems(items);
  return menu;
}

// External packs are numbered from 0 without gaps; the first one missing ends the count.
void countExternalPacks() {
  // s_worldCount is both the probe index and the result. With external_0 and external_1 present
  // and external_2 missing, the count is 2; with external_1 missing, it is 1 even if external_2
  // exists.
  while (D7zipInputStream::getSize(DPtr<DString>(u"/dat/external_") + Game::s_worldCount +
                                   u".zl2") >= 0)
    ++Game::s_worldCount;
}

void buildLevelLists(const DPtr<StringManager>& table) {
  DPtr<DString> names = table->getString(u"WORLD_NAME");
  // Sets A and B and every external pack get separate menus built from the same name list, so each
  // keeps its own state.
  Game::s_levelMenuA = newMenu(names);
  Game::s_levelMenuB = newMenu(names);
  countExternalPacks();
  Game::s_packLevelMenus = new DObjectArrayOf<GameMenu>(Game::s_worldCount);
  for (int32_t i = 0; i < Game::s_worldCount; ++i) Game::s_packLevelMenus[i] = newMenu(names);
  Game::s_worldMenu = newMenu(table->getString(u"MENU_LTYPE"));
}

}  // namespace

void Game::load() {
  // The loading pictures are fetched under STATE_LOADING and shown by repaintNow before the
  // language table and layout work begin.
  Game::s_backImage = nullptr;
  Game::s_platformImage = nullptr;
  s_appState = STATE_LOADING;
  Game::s_headerImage = GameLib::loadImage(u"header0");
  Game::s_backImage = GameLib::loadImage(u"img/back");
  Game::s_platformImage = GameLib::loadImage(u"platform");
  Game::s_newImage = GameLib::loadImage(u"new");
  GameLib::repaintNow();
  applyScreenLayout();

  DPtr<StringManager> table = loadLanguageTable();
  Game::s_provColor = table->getInt(u"ProvColor", 0xFFFFFF);
  // The font statics are cleared before loadFonts so the fonts are loaded again; "DFVAL" equal to
  // 1 switches to the system font.
  ImageFont::s_useSystemFont = table->getInt(u"DFVAL", 0) == 1;
  ImageFont::s_glyphOffsets = nullptr;
  ImageFont::s_images = nullptr;
  ImageFont::s_charsets = nullptr;
  ImageFont::loadFonts(GameLib::s_instance, u"", false);
  s_particles = newParticlePool();
  loadProgressImages();
  createSoundManager();
  readTickLengths(table);
  readLanguageTexts(table);
  readPageSettings(table);
  s_keepImageSets = table->getInt(u"LAG", 0) != 0;

  // From here on the state is STATE_BOOT, and showLoadStep draws the seven-segment bar from the
  // progress frames loaded above.
  s_appState = STATE_BOOT;
  Game::s_menuPack = new ImageManager(u"img/menu.pack");
  Game::s_menuPack->convertForScreen();
  Game::s_cornerImages = new DObjectArrayOf<GameImage>(2);
  Game::s_cornerImages[0] = Game::s_menuPack->getImage(u"border-lt");
  Game::s_cornerImages[1] = Game::s_menuPack->getImage(u"border-rt");
  showLoadStep(0);
  loadGameAndPanelPacks();
  Game::s_rateImage = GameLib::loadImage(u"rate");
  Game::s_infoImage = GameLib::loadImage(u"info");
  layoutMenuScreens(false);
  showLoadStep(3);
  wrapPromptTexts(table);
  showLoadStep(4);
  // The loading screen's backdrop and platform are dropped once step 4 is shown, before the
  // background pack and bubbles are built.
  Game::s_backImage = nullptr;
  Game::s_platformImage = nullptr;
  s_backPack = new ImageManager(u"/img/back.pack", GameBGBuble::packSets(kMenuBackground));
  GameBGBuble::initAll(kMenuBackground);
  showLoadStep(5);
  // Sound counts as present unless "SPRESENT" reads exactly "FALSE".
  s_soundPresent = !table->getString(u"SPRESENT")->equals(u"FALSE");
  Game::s_mainMenu = newMenu(buildMainMenuList(table));
  showLoadStep(6);
  buildOptionsMenu(table);
  buildLevelLists(table);
  layOutNameEntryKeyboard();
  // The table is released once every text, menu and list has been read from it.
  table = nullptr;

  // The key assignment must exist before loadSettings, which leaves key set 0 selected in it.
  Game::s_customControls = new CustomControls(kKeyConfigActions);
  Game::s_customControls->init(kApplicationName);
  // Sound stays disabled from here on; the state entered at the end asks about sound next.
  s_soundManager->disableSound();
  // Saving right after loading writes the record back at once, so a missing, short or stale record
  // is replaced by one holding the values now in use.
  loadSettings();
  saveSettings();
  s_appState = STATE_CONFIRM_SOUND;
}

}  // namespace zelvar
