/*
 * Tests the SMS calls against a scripted messaging backend. Each test opens a ScriptedMessaging
 * scope and drives SmsOpen, SmsSendMessage, SmsClose or SmsGetSMSC. It then checks what the
 * backend recorded in its sent list, or how a scripted result or failure comes back through the
 * call. A handle must be opened before a send and stops working once it is closed.
 */
#include "platform/sms.h"

#include <gtest/gtest.h>

#include "support/ScriptedMessaging.h"

namespace {

// Starts from a value-initialised address and copies the number's UTF-16 units without adding a
// terminator. The zeroed ptsAddress supplies the terminator, so the number must be shorter than
// that array.
SMS_ADDRESS addressOf(const std::u16string& number, SMS_ADDRESS_TYPE type) {
  SMS_ADDRESS address{};
  address.smsatAddressType = type;
  std::copy(number.begin(), number.end(), address.ptsAddress);
  return address;
}

TEST(SmsTest, SendHandsTheMessageToTheBackend) {
  ScriptedMessaging::Scope messaging;
  SMS_HANDLE handle = 0;
  ASSERT_EQ(SmsOpen(SMS_MSGTYPE_TEXT, SMS_MODE_SEND, &handle, nullptr), S_OK);

  SMS_ADDRESS to = addressOf(u"4479001", SMSAT_INTERNATIONAL);
  std::u16string text = u"hi \u00e9";
  TEXT_PROVIDER_SPECIFIC_DATA provider{};
  provider.psMessageClass = PS_MESSAGE_CLASS1;
  SMS_MESSAGE_ID id = 0;
  // The body goes in as raw UTF-16 bytes, so its length is units times two: four units here, eight
  // bytes. The provider data goes in as the bytes of the struct.
  ASSERT_EQ(SmsSendMessage(handle, nullptr, &to, nullptr, reinterpret_cast<const BYTE*>(text.data()),
                           static_cast<DWORD>(text.size() * 2), reinterpret_cast<const BYTE*>(&provider),
                           sizeof provider, SMSDE_OPTIMAL, 0, &id),
            S_OK);
  EXPECT_NE(id, 0u);
  ASSERT_EQ(messaging->sent.size(), 1u);
  const platform::OutgoingSms& sent = messaging->sent[0];
  EXPECT_EQ(sent.addressType, SMSAT_INTERNATIONAL);
  EXPECT_EQ(sent.address, u"4479001");
  EXPECT_EQ(sent.text, text);
  // The backend keeps the provider data as bytes. The test expects 164 of them, with the message
  // class at offset 4.
  EXPECT_EQ(sent.providerData.size(), 164u);
  EXPECT_EQ(sent.providerData[4], PS_MESSAGE_CLASS1);

  // A scripted send result comes back unchanged from SmsSendMessage, even with an empty body and
  // no provider data.
  messaging->sendResult = SMS_E_NETWORK;
  EXPECT_EQ(SmsSendMessage(handle, nullptr, &to, nullptr, nullptr, 0, nullptr, 0, SMSDE_OPTIMAL, 0,
                           &id),
            SMS_E_NETWORK);
  EXPECT_EQ(SmsClose(handle), S_OK);
  // After SmsClose, the same handle value is rejected both for sending and for a second close.
  EXPECT_EQ(SmsSendMessage(handle, nullptr, &to, nullptr, nullptr, 0, nullptr, 0, SMSDE_OPTIMAL, 0,
                           &id),
            E_INVALIDARG);  // closed
  EXPECT_EQ(SmsClose(handle), E_INVALIDARG);
}

TEST(SmsTest, OpenRefusesOtherProtocolsAndScriptedFailures) {
  ScriptedMessaging::Scope messaging;
  SMS_HANDLE handle = 0;
  // Only the text message type is accepted. Another protocol name gives E_INVALIDARG before any
  // scripted failure is set.
  EXPECT_EQ(SmsOpen(u"Other Protocol", SMS_MODE_SEND, &handle, nullptr), E_INVALIDARG);
  // failAt makes the named call fail with the given code, so an otherwise valid open now returns
  // SMS_E_RADIOUNAVAILABLE.
  messaging->failAt("SmsOpen", SMS_E_RADIOUNAVAILABLE);
  EXPECT_EQ(SmsOpen(SMS_MSGTYPE_TEXT, SMS_MODE_SEND, &handle, nullptr), SMS_E_RADIOUNAVAILABLE);
}

TEST(SmsTest, MessageCentreAddressDropsTheInternationalPlus) {
  ScriptedMessaging::Scope messaging;
  SMS_ADDRESS centre{};
  ASSERT_EQ(SmsGetSMSC(&centre), S_OK);
  EXPECT_EQ(centre.smsatAddressType, SMSAT_INTERNATIONAL);
  // The centre's number comes back as digits only. Being international is carried by
  // smsatAddressType instead of a leading plus.
  EXPECT_EQ(std::u16string(centre.ptsAddress), u"4412345");
}

}  // namespace
