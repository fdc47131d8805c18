/*
 * Holds the one static application pointer, which each newly made application object takes over,
 * and a null default for application properties.
 */
#include "win/microedition/midlet/DMIDlet.h"

#include "win/microedition/lcdui/DDisplay.h"

namespace tqm::microedition::midlet {

lang::DStaticPtr<DMIDlet> DMIDlet::s_instance;

DMIDlet::DMIDlet() { s_instance = this; }

DMIDlet::~DMIDlet() = default;

DPtr<DString> DMIDlet::getAppProperty(DPtr<DString>) { return nullptr; }

}  // namespace tqm::microedition::midlet
