#include "common/lang/DDebug.h"

#include <cstdio>
#include <string>

#include "common/lang/PlatformText.h"

namespace tqm::lang {

namespace {

void writeToStandardError(std::u16string_view text) {
  const std::string utf8 =
      detail::toMultibyte(text).value_or("(debug text with a broken surrogate)\n");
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
