/*
 * Holds the process-wide factory in one static pointer: setInstance replaces it, null included,
 * and instance throws while it is empty.
 */
#include "graphics_common/microedition/lcdui/DImageFactory.h"

#include "common/lang/DGlobals.h"

namespace tqm::microedition::lcdui {

namespace {

lang::DStaticPtr<DImageFactory> s_instance;

}  // namespace

void DImageFactory::setInstance(DPtr<DImageFactory> factory) { s_instance = factory; }

DImageFactory& DImageFactory::instance() {
  if (!s_instance)
    lang::throwNullPointer(nullptr, u"DImageFactory",
                           u"..\\..\\src\\graphics_common\\microedition\\lcdui\\DImageFactory", 41);
  return *s_instance;
}

}  // namespace tqm::microedition::lcdui
