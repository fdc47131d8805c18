#pragma once
// Captures the runtime's debug output for the lifetime of the object and restores the previous
// sink afterwards. Also the way to silence routine exception lines in a test.
#include <string>

#include "common/lang/DDebug.h"

class DebugCapture {
 public:
  DebugCapture()
      : m_previous(tqm::lang::setDebugSink([this](std::u16string_view text) { m_text += text; })) {}
  ~DebugCapture() { tqm::lang::setDebugSink(std::move(m_previous)); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::u16string& text() const { return m_text; }
  void clear() { m_text.clear(); }

 private:
  std::u16string m_text;
  tqm::lang::DebugSink m_previous;
};
