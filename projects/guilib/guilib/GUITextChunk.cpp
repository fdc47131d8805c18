/*
 * Creates the children list on the first addChild, so a chunk that never gets a child keeps a null
 * list and childCount returns zero.
 */
#include "guilib/GUITextChunk.h"

namespace tqm::guilib {

GUITextChunk::~GUITextChunk() = default;

void GUITextChunk::addChild(DPtr<GUITextChunk> chunk) {
  if (!children) children = new util::DVector();
  children->addElement(chunk);
}

}  // namespace tqm::guilib
