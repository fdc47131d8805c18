#pragma once
// The animated background behind menus and play: full-width strips pre-rendered from the
// level's background frames and cycled, and a fixed pool of rising, wobbling bubbles.
#include <cstdint>
#include <vector>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

class GameBGBuble : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GameBGBuble)

  // Rebuilds the strips from the frames name + "0", "1", ... of the back pack and refills the
  // pool with free bubbles.
  static void initAll(DPtr<DString> name);
  // The back pack's frame sets the background of `name` draws from while it is built.
  static std::vector<DPtr<DString>> packSets(DPtr<DString> name);
  static void updateAll();
  // Two or three bubbles centred on the pixel (x, y).
  static void spawnAt(int32_t x, int32_t y);
  static void paintAll(DPtr<DGraphics> g);
  static void releaseAll();

  virtual void start(int32_t x, int32_t y);
  virtual void paint(DPtr<DGraphics> g);
  virtual void step();

  bool isFree() const { return m_image < 0; }

  // Index into Game::s_bubbleImages; -1 free.
  int32_t m_image = -1;
  // Top-left corner in screen pixels.
  int32_t m_x = 0;
  int32_t m_y = 0;
  // Degrees added to m_phase per step.
  int32_t m_phaseStep = 0;
  int32_t m_riseSpeed = 0;
  // Sideways amplitude, 16.16 pixels.
  int32_t m_wobble = 0;
  int32_t m_phase = 0;
};

}  // namespace zelvar
