#pragma once
// One scrolling menu page: a column of steel buttons swaying along a sine wave, a pair of arrows
// gliding to the selected button, an LED per button for the item's on/off value, and value
// items (language, volumes) changed with left and right. A page never changes the application
// state: update reports a choice once, the caller reads `selected`.
//
// A list holds items separated by ';', each split at '/': part 0 is the label, part 1 the label
// shown while the item is off. An item of exactly two parts whose second part is one character
// long is a value item.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace zelvar {

using tqm::lang::DboolArray;
using tqm::lang::DintArray;
using tqm::lang::DintArray2d;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;

class GameMenu : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GameMenu)

  // Glide lengths: a fresh glide and one restarted while running.
  static constexpr int32_t kGlideSteps = 6;
  static constexpr int32_t kRestartedGlideSteps = 5;
  static constexpr int32_t kVolumeStep = 7;
  static constexpr int32_t kSoundMove = 13;
  static constexpr int32_t kSoundChoose = 14;

  GameMenu();

  // Builds the page from a list (buttons, sway, spacing, the shared button images) and starts
  // a glide to item 0. Needs the menu images.
  virtual void setItems(DPtr<DString> list);
  virtual void setItemsWithLeds(DPtr<DString> list, DPtr<DboolArray> ledFlags);
  // Replaces the texts and keeps the item count: missing texts are empty, extras are dropped.
  virtual void setItemTexts(DPtr<DString> list);
  virtual void releaseItems();
  virtual void paint(DPtr<DGraphics> graphics);
  // One tick of input and glide; true in exactly the tick in which an item is chosen.
  virtual bool update();
  virtual void select(int32_t index);

  int32_t itemCount() const;
  bool isValueItem(int32_t index) const;
  // The label painted for the item: part 1 while off, unless it is the selected value item.
  DPtr<DString> labelOf(int32_t index) const;

  bool hasLedFlags = false;
  DPtr<DObjectArrayOf<DObjectArrayOf<DString>>> items;
  DPtr<DboolArray> itemOn;
  DPtr<DboolArray> ledFlags;
  DPtr<DintArray> buttonX;
  DPtr<DintArray> itemY;
  DPtr<DintArray> centreX;
  DPtr<DintArray> textY;
  DPtr<DintArray2d> arrowX;  // [0] left arrow x per item, [1] right arrow x
  int32_t scrollY = 0;
  int32_t scrollStep = 0;
  int32_t target = 0;
  int32_t gliding = 0;  // -1 while a glide runs
  int32_t glideSteps = 0;
  int32_t selected = 0;  // -1 while gliding
  DPtr<DintArray> arrowPos;
  int32_t arrowY = 0;
  DPtr<DintArray> arrowStep;
  int32_t arrowYStep = 0;
  bool chosen = false;
  bool movedUp = false;

  // Shared by all pages.
  static inline int32_t s_arrowFrame = 0;
  static inline int32_t s_ledFrame = 0;
  // y of the first painted row, written by paint and read by the tap test.
  static inline int32_t s_firstRowY = 0;
  static inline int32_t s_firstVisible = 0;
  static inline bool s_dragged = false;
  static inline bool s_pointerWasDown = false;
  static inline int32_t s_flingStep = 0;
  static inline int32_t s_dragDelta = 0;
  // The pointer y seen in the previous tick while the pointer is down.
  static inline int32_t s_lastPointerY = 0;

 private:
  void layOutItems(int32_t count);
  void renderButtons();
  void dragScroll(bool pointerDown);
  void handleTap();
  // The row painted under y (rows at s_firstRowY + itemY), -1 for none.
  int32_t rowAt(int32_t y) const;
  void tapItem(int32_t hit);
  void settleOnTarget();
  void glideStep();
  void handleSettledKeys();
  void handleGlidingKeys();
  // -1 or +1 on the selected value item: the language or a volume.
  void changeValue(int32_t direction);
  void setVolumeFromTap();
  bool isMainMenu() const;
  // Paint steps.
  void advanceAnimation();
  void paintArrows(const DPtr<DGraphics>& g);
  void paintRows(const DPtr<DGraphics>& g, int32_t rowsTop, int32_t rowsBottom);
  void paintRow(const DPtr<DGraphics>& g, int32_t index, int32_t top);
  void paintValueMarks(const DPtr<DGraphics>& g, int32_t index, int32_t top);
  void paintLabel(const DPtr<DGraphics>& g, int32_t index);
  void paintSoftKeys(const DPtr<DGraphics>& g);
};

// The language index of the language list; read from the stored choice while still unknown.
int32_t currentLanguageId();
// Stores the choice and tells the language listeners.
void setLanguageId(int32_t index);
// The current language's flag; null when the data has none.
DPtr<DImage> getCurrentLanguageImage();
// The device has a touch screen: "input.touchscreen" is 1.
bool isTouchScreen();

}  // namespace zelvar
