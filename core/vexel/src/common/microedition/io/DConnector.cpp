/*
 * Dispatches a connection address to an implementation chosen by its scheme prefix.
 */
#include "common/microedition/io/DConnector.h"

#include "common/microedition/io/DHttpConnection.h"
#include "win/microedition/io/DSocketConnection.h"
#include "win/wireless/messaging/DMessageConnection.h"

namespace tqm::io {

DPtr<DConnection> DConnector::open(DPtr<DString> name) { return open(std::move(name), kReadWrite, false); }

DPtr<DConnection> DConnector::open(DPtr<DString> name, int32_t mode, bool timeouts) {
  // The prefixes are matched case-sensitively and in this order; an address with no known prefix
  // yields a null connection.
  if (name->startsWith(u"sms://")) return new messaging::DMessageConnection(name);
  if (name->startsWith(u"socket://")) return DSocketConnection::open(name, mode, timeouts);
  if (name->startsWith(u"http://")) return DHttpConnection::open(name, mode, timeouts);
  return nullptr;
}

}  // namespace tqm::io
