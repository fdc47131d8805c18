#pragma once
// A sensor cell (kinds 7..9). Closed it reflects balls; a hit opens it frame by frame, it holds
// open for its kind's time, then closes frame by frame. The clock bonus holds the closing.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

class ItemSensor : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ItemSensor)

  // kind 0..2 is the cell kind - 7.
  explicit ItemSensor(int32_t kind);

  // One tick; `hold` pauses the closing.
  virtual void step(bool hold);
  // A hit on the closed sensor starts the opening.
  virtual void trigger();

  int32_t kind;
  int32_t frame = 0;
  int32_t countdown = 0;
  bool closed = true;
  bool opening = true;
  bool holding = false;
};

}  // namespace zelvar
