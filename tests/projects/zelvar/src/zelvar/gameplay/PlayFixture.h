#pragma once
// Play without images or a screen: the game's statics with fixed seeds, a layout of 22-pixel
// cells on a 240 x 320 screen set straight into the statics, the pools grid start makes, grids
// drawn as ASCII maps, and a sound manager over a recording media layer that notes which sounds
// play and at which pan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/zelvar/src/soundmanager/gamelib/RecordingMedia.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar::test {

inline constexpr int32_t kSoundCount = 19;
inline constexpr int32_t kOne = 0x10000;

// One glyph per cell kind: . # a b c d f x y z B T H G for 0 1 2 3 4 5 6 7 8 9 10 11 13 14.
inline int32_t kindOfGlyph(char glyph) {
  const std::string glyphs = ".#abcdfxyzBT?HG";
  const auto at = glyphs.find(glyph);
  if (at == std::string::npos) ADD_FAILURE() << "unknown glyph " << glyph;
  return static_cast<int32_t>(at);
}

inline char glyphOfKind(int32_t kind) { return ".#abcdfxyzBT?HG?"[kind & 0xF]; }

// "s0", "s1", ...: the fixture's sound files. Appended rather than written as "s" +
// std::to_string, which GCC 12 reports as an overlapping copy at -O3.
inline std::string soundName(int32_t index) {
  std::string name = "s";
  name += std::to_string(index);
  return name;
}

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 0; i < kSoundCount; ++i) {
      const std::string name = soundName(i);
      m_archive.add("snd/" + name + ".wav", name + "|");
    }
    for (const auto& [name, bytes] : m_extraEntries) m_archive.add(name, bytes);
    m_archive.mount();
    initGameStatics();
    Game::s_random = new DRandom(1);
    Game::s_playRandom = new DRandom(2);
    Game::s_bubbleRandom = new DRandom(3);
    Game::s_processTick = 30;
    Game::s_gameState = GS_PLAYING;
    tqm::gamelib::ScreenCanvas::s_screenWidth = 240;
    tqm::gamelib::ScreenCanvas::s_screenHeight = 320;
    tqm::gamelib::ScreenCanvas::s_actionFlags = {};
    setLayout();
    makePools();
    startSounds();
  }

  void TearDown() override {
    resetTimedBonuses();
    Paddle::s_bounceTicks = 0;
    Paddle::s_rightMoves = Paddle::s_leftMoves = Paddle::s_idleCounter = 0;
    Paddle::s_dipCountdown = Paddle::s_inertiaCountdown = 0;
    Game::s_speedLevel = 0;
    Game::s_particlesOff = false;
    Game::s_worldIndex = -1;
    Game::s_gridCount = 5;
    Game::s_bubblesReady = false;
    Game::s_soundManager = nullptr;
    releaseGameStatics();
  }

  // The geometry of a 240 x 320 screen with 22-pixel cells and a 7-pixel ball.
  static void setLayout() {
    using tqm::gamelib::fpDiv;
    Game::s_unitPx = 22;
    Game::s_fieldX = 10;
    Game::s_fieldY = 11;
    Game::s_fieldRight = 230;
    Game::s_wallLeftX = 2;
    Game::s_panelY = 280;
    Game::s_paddleY = 0xB8000;
    Game::s_netY = 0xBE666;
    Game::s_bonusFloorY = Game::s_paddleY + kOne;
    Game::s_ballRadius = fpDiv(3, 22);
    Game::s_ballProbeOffset = 0x1405;
    Game::s_ballRadiusPx = 2;
    Game::s_ballLimitY = Game::s_paddleY - 2 * Game::s_ballRadius;
    Game::s_paddleWidths = ints({0x25174, 0x30000, 0x40000});
    Game::s_effectFrameCounts = ints({4, 3, 3, 3, 9, 9});
    Game::s_effectFrameTicks = ints({3, 2, 2, 3, 2, 2});
    Game::s_animFrameCounts = ints({1, 1, 1, 1, 1, 1, 4, 4, 4, 1});
    Game::s_animFrameTicks = ints({12, 16, 20, 24, 28, 1, 2, 2, 2, 2});
  }

  static void makePools() {
    Game::s_effects = newEffectPool(kEffectCount);
    Game::s_bonuses = newCapsulePool();
    Game::s_balls = newBallPool();
    Game::s_particles = newParticlePool();
    Game::s_touchButtons = newTouchButtons();
    Game::s_sensors = new DObjectArrayOf<ItemSensor>(0);
    Game::s_cellEffects = new DObjectArrayOf<ItemEffect>(0);
    placePaddle(5 * kOne, Game::s_paddleY, 1);
  }

  void startSounds() {
    DPtr<DObjectArrayOf<DString>> names = new DObjectArrayOf<DString>(kSoundCount);
    DPtr<DintArray> types = new DintArray(kSoundCount);
    DPtr<DintArray> groups = new DintArray(kSoundCount);
    for (int32_t i = 0; i < kSoundCount; ++i) names[i] = DPtr<DString>(u"/snd/s") + i;
    Game::s_soundManager = new SoundManager(m_media);
    Game::s_soundManager->init(names, types, groups, 1, false);
    m_media.takeLog();
  }

  static DPtr<DintArray> ints(std::initializer_list<int32_t> values) {
    DPtr<DintArray> array = new DintArray(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int32_t v : values) array[i++] = v;
    return array;
  }

  // Grids as rows of ten glyphs, grid 0 first; the current grid becomes `current`. Sensors and
  // teleports get their objects in row order, as grid start makes them.
  static void loadGrids(const std::vector<std::vector<std::string>>& maps, int32_t current = 0) {
    const auto count = static_cast<int32_t>(maps.size());
    Game::s_grids = new DintArray3d(count, kGridRows, kGridColumns);
    Game::s_gridCount = count;
    Game::s_gridIndex = current;
    for (int32_t g = 0; g < count; ++g)
      for (int32_t r = 0; r < kGridRows; ++r)
        for (int32_t c = 0; c < kGridColumns; ++c) {
          const auto& rows = maps[static_cast<size_t>(g)];
          const char glyph = r < static_cast<int32_t>(rows.size())
                                 ? rows[static_cast<size_t>(r)][static_cast<size_t>(c)]
                                 : '.';
          Game::s_grids[g][r][c] = kindOfGlyph(glyph);
        }
    indexCellObjects();
  }

  static void indexCellObjects() {
    std::vector<DPtr<ItemSensor>> sensors;
    std::vector<DPtr<ItemEffect>> portals;
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; ++c) {
        int32_t& word = cellAt(c, r);
        const int32_t kind = word & 0xFF;
        if (kind >= kCellSensor0 && kind <= kCellSensor2) {
          word = (word & 0xFF) | static_cast<int32_t>(sensors.size()) << 16;
          sensors.push_back(new ItemSensor(kind - kCellSensor0));
        } else if (kind == kCellTeleport) {
          word = (word & 0xFF) | static_cast<int32_t>(portals.size()) << 16;
          DPtr<ItemEffect> portal = new ItemEffect();
          portal->initAtCell(kEffectGlue, c, r, 0, 0, 3, 3);
          portals.push_back(portal);
        }
      }
    Game::s_sensors = new DObjectArrayOf<ItemSensor>(static_cast<int32_t>(sensors.size()));
    for (size_t i = 0; i < sensors.size(); ++i) Game::s_sensors[static_cast<int32_t>(i)] = sensors[i];
    Game::s_cellEffects = new DObjectArrayOf<ItemEffect>(static_cast<int32_t>(portals.size()));
    for (size_t i = 0; i < portals.size(); ++i)
      Game::s_cellEffects[static_cast<int32_t>(i)] = portals[i];
  }

  // The current grid's kinds as glyph rows.
  static std::vector<std::string> kinds() {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < kGridRows; ++r) {
      std::string row;
      for (int32_t c = 0; c < kGridColumns; ++c) row += glyphOfKind(cellAt(c, r));
      rows.push_back(row);
    }
    return rows;
  }

  static DPtr<ItemBall> ball(int32_t index) { return Game::s_balls[index]; }
  static DPtr<ItemBall> startBall(int32_t index, int32_t x, int32_t y, int32_t angle) {
    DPtr<ItemBall> b = ball(index);
    b->init(x, y, angle);
    return b;
  }

  // Indices of the sounds started since the last call.
  std::vector<int32_t> sounds() {
    std::vector<int32_t> played;
    for (const std::string& line : m_media.takeLog())
      if (line.rfind("start s", 0) == 0) played.push_back(std::stoi(line.substr(7)));
    return played;
  }
  int32_t lastPan(int32_t sound) const {
    FakePlayer* player = m_media.player(soundName(sound));
    return player ? player->pan : -999;
  }

  static int32_t liveParticles() {
    int32_t live = 0;
    for (int32_t i = 0; i < Game::s_particles->length; ++i)
      live += Game::s_particles[i][kParticleActive];
    return live;
  }

  static int32_t capsulesInFlight() {
    int32_t count = 0;
    for (int32_t i = 0; i < Game::s_bonuses->length; ++i)
      count += DPtr<ItemBonus>(Game::s_bonuses[i])->kind >= 0 ? 1 : 0;
    return count;
  }

  // Archive entries a suite adds before SetUp mounts the archive.
  std::vector<std::pair<std::string, std::string>> m_extraEntries;
  AssetArchive m_archive;
  RecordingMedia m_media;
};

}  // namespace zelvar::test
