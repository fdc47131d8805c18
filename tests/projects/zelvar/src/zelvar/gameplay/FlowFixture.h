#pragma once
// Play's flow on top of PlayFixture: a fake clock well past 0 (0 means "no wait running"), a
// back pack for the level's background, the flow's own statics back at their start, and the
// menu seams answered by the fixture.
#include <string>
#include <vector>

#include "LevelPackBytes.h"
#include "PlayFixture.h"
#include "support/FakeClockScope.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GamePlay.h"
#include "zelvar/gameplay/GridStart.h"
#include "zelvar/gameplay/ItemBgObject.h"
#include "zelvar/gameplay/PlayControl.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/gameplay/PlayPainters.h"
#include "zelvar/gameplay/PlaySeams.h"

namespace zelvar::test {

inline constexpr int64_t kClockStart = 100000;

// Play's flow statics and seams as a fresh run has them.
inline void resetFlowStatics() {
  Game::s_scrollA = Game::s_scrollB = Game::s_scrollC = {};
  Game::s_scrollDrift = 0;
  Game::s_backgroundScroll = 0;
  Game::s_readyHint = false;
  Game::s_lostTime = 0;
  Game::s_touchRepeat = 0;
  Game::s_lastTouchButton = -1;
  Game::s_pointerSteered = false;
  Game::s_dragStartY = 0;
  Game::s_accelerometer = nullptr;
  Game::s_paddleWakeDir = 0;
  Game::s_panelX = 0;
  Game::s_ballDiameter = 0;
  Game::s_sharedAnimPeriod = 1;
  Game::s_sharedAnimFrameCount = 1;
  Game::s_playLayoutDone = false;
  PlaySeams::isHighScore = nullptr;
  PlaySeams::levelCount = nullptr;
  PlaySeams::ensureHudImages = nullptr;
  PlaySeams::releaseHudImages = nullptr;
  PlaySeams::paintLevelInfo = nullptr;
  PlaySeams::repaintNow = nullptr;
  PlaySeams::touchScreen = nullptr;
  PlaySeams::pauseScreen = nullptr;
  PlaySeams::s_strTask0 = nullptr;
  PlaySeams::s_strTask1 = nullptr;
  releaseGameImages();
  Game::s_gamePack = nullptr;
  PlayImages::s_wallStrips = nullptr;
  Game::s_bgObjectsOff = false;
  Game::s_pointerFollow = false;
  Game::s_tiltControl = false;
  Game::s_clockBonusOn = false;
}

class FlowFixture : public PlayFixture {
 protected:
  void SetUp() override {
    m_extraEntries.emplace_back("img/back.pack.txt", "water0;0;0;4;4\nbubble0;0;0;2;2\n");
    m_extraEntries.emplace_back("img/back.pack.png", plainPng(4, 4, 0xFF204060));
    PlayFixture::SetUp();
    resetFlowStatics();
    m_clock.advance(kClockStart);
    Game::s_backPack = new ImageManager(u"img/back.pack");
    Game::s_bgObjectsOff = true;
    Game::s_bgObjects = newBgObjectPool();
    Game::s_kindAnimTimers = ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Game::s_kindAnimFrames = ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PlaySeams::levelCount = [] { return s_levels; };
    PlaySeams::isHighScore = [](int32_t) { return s_highScore; };
  }

  void TearDown() override {
    resetFlowStatics();
    s_levels = 0;
    s_highScore = false;
    PlayFixture::TearDown();
  }

  // A level pack served as the file "dat/levels.zl2" beside the archive, which has none.
  void serveLevels(const std::vector<std::vector<GridMap>>& levels) {
    m_archive.folder().writeFile("dat/levels.zl2", levelPack(levels));
  }

  // Grid `current` of `maps` started as a grid start leaves it, in GS_PLAYING.
  void playOn(const std::vector<std::vector<std::string>>& maps, int32_t current) {
    loadGrids(maps, current);
    Game::s_targetGrid = current;
    Game::s_gridIndex = current;
    startGrid();
    Game::s_gameState = GS_PLAYING;
    sounds();
  }

  static void tick() { GamePlay::tick(); }

  static inline int32_t s_levels = 0;
  static inline bool s_highScore = false;
  FakeClockScope m_clock;
};

}  // namespace zelvar::test
