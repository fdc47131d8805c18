#pragma once
// One node of parsed mark-up: a word, an image, an animation, a font or alignment change, a
// line break, or a block holding further chunks.
#include <cstdint>

#include "common/util/DVector.h"
#include "guilib/GUIFont.h"

namespace tqm::guilib {

namespace ChunkKind {
inline constexpr int32_t Block = 0;
inline constexpr int32_t HAlign = 1;
inline constexpr int32_t VAlign = 2;
inline constexpr int32_t Word = 3;
inline constexpr int32_t Anim = 4;
inline constexpr int32_t Image = 5;
inline constexpr int32_t FloatAnim = 6;
inline constexpr int32_t FloatImage = 7;
inline constexpr int32_t Break = 8;
inline constexpr int32_t Font = 9;
}  // namespace ChunkKind

class GUITextChunk : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GUITextChunk)

  GUITextChunk(int32_t kind, int32_t align) : kind(kind), align(align) {}
  ~GUITextChunk() override;

  void addChild(DPtr<GUITextChunk> chunk);
  int32_t childCount() const { return children ? children->size() : 0; }
  GUITextChunk* childAt(int32_t index) const {
    return static_cast<GUITextChunk*>(children->elementAt(index));
  }

  int32_t kind;
  int32_t align;
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  DPtr<lang::DObject> object;
  DPtr<GUIFont> font;
  int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  DPtr<util::DVector> children;
};

}  // namespace tqm::guilib
