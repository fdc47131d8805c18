#pragma once
// A messaging backend that records every call of "sms.dll" and "cemapi.dll", fails the calls
// it is told to, answers with the stores and messages it is given, and delivers arrivals when
// the test says so (from any thread). While a ScriptedMessaging::Scope lives, the device has
// both libraries and this backend stands behind them.
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/messaging.h"

class ScriptedMessaging : public platform::MessagingBackend {
 public:
  static inline const platform::EntryId kSmsStore = {'s', 't', 'o', 'r', 'e'};
  static inline const platform::EntryId kInbox = {'i', 'n', 'b', 'o', 'x'};

  // Installs a fresh backend and a device with both libraries; restores both when it ends.
  class Scope {
   public:
    Scope() : m_device(currentDevice()), m_backend(std::make_shared<ScriptedMessaging>()) {
      DeviceProfile device = m_device;
      device.libraries.insert({u"sms.dll", u"cemapi.dll"});
      setCurrentDevice(device);
      platform::provideMessagingModules();
      platform::setMessagingBackend(m_backend);
    }
    ~Scope() {
      platform::setMessagingBackend(nullptr);
      setCurrentDevice(m_device);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    ScriptedMessaging& operator*() const { return *m_backend; }
    ScriptedMessaging* operator->() const { return m_backend.get(); }

    // Takes `library` away from the device.
    void remove(const std::u16string& library) {
      DeviceProfile device = currentDevice();
      device.libraries.erase(library);
      setCurrentDevice(device);
    }

   private:
    DeviceProfile m_device;
    std::shared_ptr<ScriptedMessaging> m_backend;
  };

  std::vector<platform::MessageStoreInfo> stores = {{u"ActiveSync", {'a', 's'}, {}},
                                                    {u"SMS", kSmsStore, kInbox}};
  std::vector<platform::StoredMessage> messages;
  // A delivery time for `messages`: only the order of the ticks matters.
  static FILETIME deliveredAt(uint32_t ticks) { return {ticks, 0}; }
  std::vector<platform::OutgoingSms> sent;
  HRESULT sendResult = S_OK;
  std::u16string smscNumber = u"+4412345";

  // Every call named `call` fails with `code` from now on.
  void failAt(const std::string& call, HRESULT code = E_FAIL) {
    std::lock_guard guard(m_lock);
    m_failures[call] = code;
  }

  std::vector<std::string> calls() const {
    std::lock_guard guard(m_lock);
    return m_calls;
  }
  int count(const std::string& call) const {
    std::lock_guard guard(m_lock);
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
  }
  void clearCalls() {
    std::lock_guard guard(m_lock);
    m_calls.clear();
  }
  bool watching() const {
    std::lock_guard guard(m_lock);
    return static_cast<bool>(m_arrived);
  }

  // Delivers an arrival to the library as its watcher thread would; false when not watching.
  bool arrive(const platform::EntryId& message) {
    std::function<void(const platform::EntryId&)> arrived;
    {
      std::lock_guard guard(m_lock);
      arrived = m_arrived;
    }
    if (arrived) arrived(message);
    return static_cast<bool>(arrived);
  }

  HRESULT enter(std::string_view call) override {
    std::lock_guard guard(m_lock);
    m_calls.emplace_back(call);
    auto failure = m_failures.find(std::string(call));
    return failure == m_failures.end() ? S_OK : failure->second;
  }
  std::vector<platform::MessageStoreInfo> messageStores() override { return stores; }
  std::vector<platform::StoredMessage> inbox() override { return messages; }
  HRESULT sendSms(const platform::OutgoingSms& message) override {
    sent.push_back(message);
    return sendResult;
  }
  std::u16string smsc() override { return smscNumber; }
  void startWatching(std::function<void(const platform::EntryId&)> arrived) override {
    std::lock_guard guard(m_lock);
    m_arrived = std::move(arrived);
  }
  void stopWatching() override {
    std::lock_guard guard(m_lock);
    m_arrived = nullptr;
  }

 private:
  mutable std::mutex m_lock;
  std::vector<std::string> m_calls;
  std::map<std::string, HRESULT> m_failures;
  std::function<void(const platform::EntryId&)> m_arrived;
};
