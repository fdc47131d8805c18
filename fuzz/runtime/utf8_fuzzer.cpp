// Modified UTF-8 decoding of arbitrary bytes: it either throws DUTFDataFormatException or
// gives a string whose encoding decodes to the same string again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/lang/DDebug.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DString.h"

using namespace tqm::lang;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (setDebugSink([](std::u16string_view) {}), true);
  (void)silenced;

  DPtr<DbyteArray> bytes = new DbyteArray(static_cast<int32_t>(size));
  for (size_t i = 0; i < size; ++i) bytes->data[i] = static_cast<int8_t>(data[i]);
  DPtr<DString> text;
  try {
    text = DString::fromUTF8(bytes);
  } catch (const DExceptionBase& e) {
    if (e.code != DExceptionCode::UTFDataFormat) std::abort();
    return 0;
  }
  if (text->length() > static_cast<int32_t>(size)) std::abort();
  DPtr<DString> again = DString::fromUTF8(text->toUTF8());
  if (!again->equals(text)) std::abort();
  return 0;
}
