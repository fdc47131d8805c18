#pragma once
// The notice shown once at start-up when the options ask for it: "START_MESSAGE" of the chosen
// language wrapped and centred over the darkened background, with an "OK" label; any
// confirmation goes on to the logo.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DImage.h"
#include "zelvar/application/Game.h"

namespace zelvar {

class StartMessageMenu : public Game {
 public:
  DOBJECT_CLASS_NAME(StartMessageMenu)

  static constexpr int32_t kTextColour = 0x000000;
  static constexpr int32_t kLabelColour = 0xCCCCCC;
  static constexpr int32_t kLineGap = 5;
  // Taps need more than this since loading.
  static constexpr int64_t kTapGuardMs = 200;

  void load() override;
  void release() override;
  void paint(DPtr<DGraphics> graphics) override;
  void tick() override;

  // Greedy word wrap at wrapWidth into `lines`; sets firstLineY to centre the block.
  void wrapMessage(DPtr<DString> text);

  int64_t loadTime = 0;
  DPtr<DImage> background;  // null when the data has no "img/back"
  int32_t okX = 0;
  int32_t okY = 0;
  int32_t okArea[4] = {};  // x, y, width, height
  int32_t centreX = 0;
  int32_t firstLineY = 0;
  int32_t wrapWidth = 0;
  DPtr<DString> okLabel;
  DPtr<DObjectArrayOf<DString>> lines;

 private:
  void handleTap();
};

}  // namespace zelvar
