#pragma once
// The game's bitmap font is one static facility; this object stands for it wherever the
// toolkit holds fonts as objects (font tokens of mark-up text).
#include "common/lang/DObject.h"

namespace tqm::guilib {

class ImageFontRef : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ImageFont)
};

}  // namespace tqm::guilib
