#pragma once
// SMS messaging for "sms://" addresses: sending through the platform's SMS library, reading
// the SMS inbox through its messaging library, and telling listeners about new messages. Both
// libraries are optional: without them sending raises and the inbox reads as empty.
//
// The host calls startup once at engine start, pollAll once per tick and shutdown at the end.
// New-message notifications may come on a thread of the messaging library; they only count,
// and pollAll hands them to the listeners on the main thread, one per listening connection
// per tick.
#include <cstdint>

#include "common/microedition/io/DConnection.h"
#include "common/wireless/messaging/DMessage.h"
#include "common/wireless/messaging/DMessageListener.h"

namespace tqm::messaging {

inline constexpr const char16_t* kMessagingSource =
    u"..\\..\\src\\win\\wireless\\messaging\\DMessageConnection";

class DMessageConnection : public io::DConnection {
 public:
  // `name` is the whole address; the connection keeps the part after its "//".
  explicit DMessageConnection(DPtr<DString> name);

  int32_t getState() override { return 0; }
  void close() override;

  // A message to `address` with no text; the type is not used.
  DPtr<DMessage> newMessage(DPtr<DString> type, DPtr<DString> address);
  // Sends the text to the address (a leading "+" makes it international); raises
  // DIllegalArgumentException or DIOException when the library refuses.
  void send(DPtr<DMessage> message);
  // A null listener stops the notifications of this connection.
  void setMessageListener(DPtr<DMessageListener> listener);
  // The newest inbox message, or null.
  DPtr<DMessage> receive();
  // The newest of the `limit` newest inbox messages (all when limit < 1) whose text matches
  // `pattern`: "*" any run, "?" one unit; a backslash is an ordinary character.
  DPtr<DMessage> findMessage(DPtr<DString> pattern, int32_t limit);

  DPtr<DString> getAddress() const { return m_address; }
  bool hasListener() const { return static_cast<bool>(m_listener); }

  static void startup();
  static void pollAll();
  static void shutdown();

 private:
  DPtr<DMessageListener> m_listener;
  DPtr<DString> m_address;
};

}  // namespace tqm::messaging
