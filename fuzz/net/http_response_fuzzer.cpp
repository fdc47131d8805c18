// Feeds arbitrary bytes as an HTTP reply, cut into chunks of arbitrary sizes, through the
// response parser until it finishes. Input: one byte n, then n chunk sizes (cycled), then the
// reply itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/lang/DDebug.h"
#include "common/microedition/io/HttpResponse.h"
#include "support/ChunkedInputStream.h"

using tqm::io::HttpResponse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tqm::lang::setDebugSink([](std::u16string_view) {}), true);
  (void)silenced;
  if (size == 0) return 0;
  size_t sizeCount = std::min<size_t>(data[0] % 16, size - 1);
  std::vector<size_t> sizes;
  for (size_t i = 0; i < sizeCount; ++i) sizes.push_back(data[1 + i] + 1u);
  if (sizes.empty()) sizes.push_back(size);
  std::string reply(reinterpret_cast<const char*>(data + 1 + sizeCount), size - 1 - sizeCount);

  std::vector<std::string> chunks;
  for (size_t at = 0, k = 0; at < reply.size(); ++k) {
    size_t n = std::min(sizes[k % sizes.size()], reply.size() - at);
    chunks.push_back(reply.substr(at, n));
    at += n;
  }
  tqm::lang::DPtr<ChunkedInputStream> source = new ChunkedInputStream(chunks);
  HttpResponse response;
  response.start();
  // What a step can move: the bytes read, the bytes waiting in the reply buffer, the state.
  auto progress = [&] {
    return std::tuple(source->taken(), response.pending()->getCount(), response.state());
  };
  try {
    // A step reads at most what fits in the reply buffer, however large the chunk. A sound step
    // reads a byte, takes one out of the buffer or moves the state (a few times at most), so
    // twice the reply's length bounds the steps; a step that does none of these repeats forever.
    for (size_t steps = 0; steps <= 2 * reply.size() + 3; ++steps) {
      auto before = progress();
      if (response.step(*source, source->finished() ? 0 : 2)) break;
      if (progress() == before) break;
    }
  } catch (const tqm::lang::DExceptionBase&) {
    // A status line without a blank raises by design.
  }
  if (response.state() != HttpResponse::kComplete && response.state() != HttpResponse::kFailed &&
      !source->finished())
    __builtin_trap();  // stalled with data still to come
  if (response.pending()->getCapacity() > HttpResponse::kPendingLimit) __builtin_trap();
  return 0;
}
