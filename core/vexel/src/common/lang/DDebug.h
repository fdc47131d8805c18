#pragma once
// The debug output: every exception writes one line here. The sink is replaceable so that tests
// can capture or silence it; by default it is the platform's debug output, which reaches
// standard error only when asked.
#include <functional>
#include <string_view>

namespace tqm::lang {

using DebugSink = std::function<void(std::u16string_view text)>;

void debugOutput(std::u16string_view text);

// Installs `sink` (an empty one restores the default) and returns the previous sink.
DebugSink setDebugSink(DebugSink sink);

}  // namespace tqm::lang
