#pragma once
// A text message: the destination when sending, the sender when received.
#include "common/lang/DObject.h"
#include "common/lang/DString.h"

namespace tqm::messaging {

using lang::DObject;
using lang::DPtr;
using lang::DString;

class DMessage : public DObject {
 public:
  DPtr<DString> getAddress() const { return m_address; }
  void setAddress(DPtr<DString> address) { m_address = std::move(address); }
  DPtr<DString> getPayloadText() const { return m_payloadText; }
  void setPayloadText(DPtr<DString> text) { m_payloadText = std::move(text); }

 private:
  DPtr<DString> m_address;
  DPtr<DString> m_payloadText;
};

}  // namespace tqm::messaging
