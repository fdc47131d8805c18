#include "win/wireless/messaging/DMessageConnection.h"

#include <vector>

#include "win/wireless/messaging/InboxReader.h"
#include "win/wireless/messaging/MessagingState.h"
#include "win/wireless/messaging/SmsSender.h"

namespace tqm::messaging {

DMessageConnection::DMessageConnection(DPtr<DString> name)
    : m_address(name->substring(name->indexOf(u"//", 0) + 2)) {}

// Closing only drops the listener, which also takes the connection out of the listening list.
void DMessageConnection::close() { setMessageListener(nullptr); }

DPtr<DMessage> DMessageConnection::newMessage(DPtr<DString>, DPtr<DString> address) {
  DPtr<DMessage> message = new DMessage();
  message->setAddress(std::move(address));
  return message;
}

void DMessageConnection::send(DPtr<DMessage> message) {
  sendTextMessage(message->getAddress(), message->getPayloadText());
}

DPtr<DMessage> DMessageConnection::receive() { return newestInboxMessage(); }

DPtr<DMessage> DMessageConnection::findMessage(DPtr<DString> pattern, int32_t limit) {
  return findInboxMessage(pattern, limit);
}

// Without the list (before startup, after shutdown or without the messaging library), not even the
// listener is stored.
void DMessageConnection::setMessageListener(DPtr<DMessageListener> listener) {
  if (!g_listeningConnections) return;
  DPtr<DMessageConnection> self = this;  // the list may hold the last other reference
  m_listener = listener;
  MessagingState& s = messagingState();
  if (!listener) {
    g_listeningConnections->removeElement(self);
    // The flag and the count serve every listening connection: only the last one clears them.
    if (g_listeningConnections->size() == 0) {
      s.listening = false;
      clearNewMessageCount();
    }
    return;
  }
  s.listening = true;
  if (!g_listeningConnections->contains(self)) g_listeningConnections->addElement(self);
}

void DMessageConnection::pollAll() {
  if (!g_listeningConnections) return;
  // A listener may open or close connections: walk the list as it was.
  std::vector<DPtr<DMessageConnection>> snapshot;
  for (int32_t i = 0; i < g_listeningConnections->size(); ++i)
    snapshot.push_back(static_cast<DMessageConnection*>(g_listeningConnections->elementAt(i)));
  MessagingState& s = messagingState();
  for (const DPtr<DMessageConnection>& connection : snapshot) {
    DPtr<DMessageListener> listener = connection->m_listener;
    // With a count of 3 and two listening connections, each gets one notification this tick and
    // the third unit waits for the next tick. Without a sink, nothing is handed out.
    if (!s.adviseSink || !listener || s.newMessageCount <= 0) continue;
    // The decrement goes through the mutex; when the mutex cannot be taken, the connection is
    // skipped and the count kept.
    if (!changeNewMessageCount(-1)) continue;
    listener->notifyIncomingMessage(connection);
  }
}

}  // namespace tqm::messaging
