// The host library asks for the application's factory; the fuzz targets never start the host.
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::microedition::midlet {

DPtr<DMIDlet> createMIDlet() { return nullptr; }

}  // namespace tqm::microedition::midlet
