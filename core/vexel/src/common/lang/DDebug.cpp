/*
 * Keeps the one debug sink in a function-local static, which is initialised on first use;
 * setDebugSink swaps it and falls back to the platform writer when given an empty sink.
 */
#include "common/lang/DDebug.h"

#include "platform/notices.h"

namespace tqm::lang {

namespace {

DebugSink& currentSink() {
  static DebugSink sink = platform::writeDebugText;
  return sink;
}

}  // namespace

void debugOutput(std::u16string_view text) { currentSink()(text); }

DebugSink setDebugSink(DebugSink sink) {
  DebugSink previous = std::move(currentSink());
  currentSink() = sink ? std::move(sink) : DebugSink(platform::writeDebugText);
  return previous;
}

}  // namespace tqm::lang
