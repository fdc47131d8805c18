#include "common/lang/DDebug.h"

#include <cstdio>
#include <string>

namespace tqm::lang {

namespace {

void writeToStandardError(std::u16string_view text) {
  std::string utf8;
  for (char16_t u : text) {
    if (u < 0x80) {
      utf8 += static_cast<char>(u);
    } else if (u < 0x800) {
      utf8 += static_cast<char>(0xC0 | (u >> 6));
      utf8 += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (u >> 12));
      utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

DebugSink& currentSink() {
  static DebugSink sink = writeToStandardError;
  return sink;
}

}  // namespace

void debugOutput(std::u16string_view text) { currentSink()(text); }

DebugSink setDebugSink(DebugSink sink) {
  DebugSink previous = std::move(currentSink());
  currentSink() = sink ? std::move(sink) : DebugSink(writeToStandardError);
  return previous;
}

}  // namespace tqm::lang
