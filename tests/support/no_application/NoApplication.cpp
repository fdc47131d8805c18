// The host library asks for the application's factory; test programs that never start the host
// link this one.
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::microedition::midlet {

DPtr<DMIDlet> createMIDlet() { return nullptr; }

}  // namespace tqm::microedition::midlet
