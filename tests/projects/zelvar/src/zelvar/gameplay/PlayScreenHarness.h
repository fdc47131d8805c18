#pragma once
// Play on the generated data set, without a window: the archive copied into a temporary program
// folder, one screen family's packs opened and the wall strips made as the loading sequence
// makes them, the play images loaded and laid out, sounds going to a recording media layer, a
// fake clock and seeded random sources. Painting goes into an off-screen image.
#include <cstring>
#include <filesystem>
#include <string>

#include "FlowFixture.h"
#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "support/GraphicsScope.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/PlayLayout.h"
#include "zelvar/gameplay/PlayPainters.h"

#ifdef GAME_DATA
namespace zelvar::test {

class PlayScreenHarness {
 public:
  // False when the data set has not been generated.
  static bool dataPresent() { return std::filesystem::exists(GAME_DATA); }

  explicit PlayScreenHarness(const ResolutionFamily& family, int64_t seed = 1) {
    std::filesystem::copy_file(GAME_DATA, m_folder.path() / "game.dat");
    tqm::io::D7zipInputStream::openArchive(u"game.dat", u"");
    using tqm::gamelib::ScreenCanvas;
    ScreenCanvas::s_screenWidth = family.width;
    ScreenCanvas::s_screenHeight = family.height;
    ScreenCanvas::s_actionFlags = {};
    DPtr<DObjectArrayOf<DString>> path = new DObjectArrayOf<DString>(1);
    path[0] = DPtr<DString>(std::u16string(family.folder, family.folder + std::strlen(family.folder)).c_str());
    tqm::gamelib::GameLib::s_searchPath = path;
    m_clock.advance(kClockStart);
    initGameStatics();
    resetFlowStatics();
    Game::s_random = new DRandom(seed);
    Game::s_playRandom = new DRandom(seed + 1);
    Game::s_bubbleRandom = new DRandom(seed + 2);
    Game::s_processTick = 30;
    Game::s_soundManager = new SoundManager(m_media);
    Game::s_backPack = new ImageManager(u"/img/back.pack");
    Game::s_gamePack = new ImageManager(u"img/game.pack");
    Game::s_particleImages = Game::s_gamePack->getImages(u"bubble");
    Game::s_particles = newParticlePool();
    Game::s_panelImage = DPtr<ImageManager>(new ImageManager(u"img/panel.pack"))->getImage(u"panel");
    PlayImages::s_wallStrips = wallStrips();
    Game::s_touchButtons = newTouchButtons();
    layoutPlayScreen(false);
    m_frame = DImage::createImage(family.width, family.height);
  }

  ~PlayScreenHarness() {
    tqm::io::D7zipInputStream::closeArchive();
    resetTimedBonuses();
    resetFlowStatics();
    Paddle::s_bounceTicks = Paddle::s_rightMoves = Paddle::s_leftMoves = 0;
    Paddle::s_idleCounter = Paddle::s_dipCountdown = Paddle::s_inertiaCountdown = 0;
    Game::s_speedLevel = 0;
    Game::s_worldIndex = -1;
    Game::s_gridCount = 5;
    Game::s_bubblesReady = false;
    Game::s_soundManager = nullptr;
    releaseGameStatics();
    tqm::gamelib::ScreenCanvas::s_screenWidth = tqm::gamelib::ScreenCanvas::s_screenHeight = 0;
  }

  // The background with its particles, the playfield and the panel, as the screen shows them
  // in play.
  DPtr<DImage> paint() {
    DPtr<DGraphics> g = m_frame->getGraphics();
    GameBGBuble::paintAll(g);
    paintParticles(g);
    paintGame(g);
    if (Game::s_panelImage) Game::s_panelImage->draw(g, Game::s_panelX, Game::s_panelY, true, 255);
    return m_frame;
  }

  // FNV-1a over the frame's pixels, read into one array kept for every frame.
  uint64_t frameHash() {
    const int32_t w = m_frame->getWidth();
    const int32_t h = m_frame->getHeight();
    if (!m_argb || m_argb->length != w * h) m_argb = new DintArray(w * h);
    m_frame->getRGB(m_argb, 0, w, 0, 0, w, h);
    uint64_t hash = 1469598103934665603ull;
    for (const int32_t *pixel = m_argb->data, *end = pixel + w * h; pixel != end; ++pixel) {
      hash ^= static_cast<uint32_t>(*pixel);
      hash *= 1099511628211ull;
    }
    return hash;
  }

  const TempProgramFolder& folder() const { return m_folder; }
  FakeClockScope& clock() { return m_clock; }

 private:
  // As the loading sequence makes them: the top wall tiled across the screen, the side and the
  // outer wall tiled up from the bottom.
  static DPtr<DObjectArrayOf<DImage>> wallStrips() {
    DPtr<ImageManager> pack = Game::s_gamePack;
    const int32_t width = tqm::gamelib::ScreenCanvas::s_screenWidth;
    const int32_t height = tqm::gamelib::ScreenCanvas::s_screenHeight;
    DPtr<DObjectArrayOf<DImage>> strips = new DObjectArrayOf<DImage>(3);
    DPtr<GameImage> top = pack->getImage(u"border-h");
    strips[0] = DImage::createImage(width, top->height);
    for (int32_t x = 0; x < width; x += top->width)
      top->draw(DPtr<DImage>(strips[0])->getGraphics(), x, 0, true, 255);
    const char16_t* sides[] = {u"border-v", u"borderV"};
    for (int32_t i = 0; i < 2; ++i) {
      DPtr<GameImage> side = pack->getImage(sides[i]);
      strips[i + 1] = DImage::createImage(side->width, height);
      for (int32_t y = height; y > -side->height; y -= side->height)
        side->draw(DPtr<DImage>(strips[i + 1])->getGraphics(), 0, y, true, 255);
    }
    return strips;
  }

  TempProgramFolder m_folder;
  GraphicsScope m_graphics;
  FakeClockScope m_clock;
  RecordingMedia m_media;
  DPtr<DImage> m_frame;
  DPtr<DintArray> m_argb;
};

}  // namespace zelvar::test
#endif  // GAME_DATA
