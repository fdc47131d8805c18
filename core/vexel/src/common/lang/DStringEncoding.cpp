// DString's conversions to and from bytes: modified UTF-8, the platform's multibyte encoding
// and URL encoding.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DString.h"
#include "common/lang/PlatformText.h"

namespace tqm::lang {

namespace {

// U+0000 falls through to the two-byte form, which encodes it as C0 80; surrogate units take the
// three-byte form.
int32_t utf8Size(char16_t unit) {
  return unit >= 0x0001 && unit <= 0x007F ? 1 : unit <= 0x07FF ? 2 : 3;
}

[[noreturn]] void throwMalformed(int32_t line) {
  throwException(DExceptionCode::UTFDataFormat, kStringSource, line);
}

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

bool isUnreserved(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') ||
         std::string_view("-_.!~*'()").find(byte) != std::string_view::npos;
}

// The array may be one slot longer than the bytes, for getBytes's terminator; that slot is not
// written here.
DPtr<DbyteArray> byteArrayOf(std::string_view bytes, int32_t length) {
  DPtr<DbyteArray> array = new DbyteArray(length);
  for (size_t i = 0; i < bytes.size(); ++i) array->data[i] = static_cast<int8_t>(bytes[i]);
  return array;
}

}  // namespace

// A first pass sums the sizes so the array is allocated at its exact length. For example, U+00E9
// becomes C3 A9.
DPtr<DbyteArray> DString::toUTF8() const {
  int32_t size = 0;
  for (char16_t unit : view()) size += utf8Size(unit);
  DPtr<DbyteArray> bytes = new DbyteArray(size);
  int8_t* out = bytes->data;
  for (char16_t unit : view()) {
    switch (utf8Size(unit)) {
      case 1:
        *out++ = static_cast<int8_t>(unit);
        break;
      case 2:
        *out++ = static_cast<int8_t>(0xC0 | ((unit >> 6) & 0x1F));
        *out++ = static_cast<int8_t>(0x80 | (unit & 0x3F));
        break;
      default:
        *out++ = static_cast<int8_t>(0xE0 | (unit >> 12));
        *out++ = static_cast<int8_t>(0x80 | ((unit >> 6) & 0x3F));
        *out++ = static_cast<int8_t>(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

// The high nibble of each lead byte picks the sequence length. Lead bytes 0x80-0xBF and 0xF0-0xFF
// are rejected, as is a sequence that is cut short or has a bad continuation byte. C0 80 decodes
// to U+0000.
DPtr<DString> DString::fromUTF8(DPtr<DbyteArray> bytes) {
  const int32_t n = std::max(bytes->length, 0);
  const auto* in = reinterpret_cast<const uint8_t*>(bytes->data);
  std::u16string units;
  units.reserve(n);
  for (int32_t i = 0; i < n;) {
    const uint8_t b = in[i];
    switch (b >> 4) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
        units += b;
        i += 1;
        break;
      case 12:
      case 13:
        if (i + 2 > n) throwMalformed(219);
        if (!isContinuation(in[i + 1])) throwMalformed(222);
        units += static_cast<char16_t>((b & 0x1F) << 6 | (in[i + 1] & 0x3F));
        i += 2;
        break;
      case 14:
        if (i + 3 > n) throwMalformed(229);
        if (!isContinuation(in[i + 1]) || !isContinuation(in[i + 2])) throwMalformed(233);
        units +=
            static_cast<char16_t>((b & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F));
        i += 3;
        break;
      default:
        throwMalformed(240);
    }
  }
  return detail::newJoinedString(units, {});
}

DPtr<DbyteArray> DString::getBytes(bool addTerminator) const {
  // When the text holds an unpaired surrogate there is no conversion, so the result is empty bytes
  // (or only the terminator slot).
  std::string bytes = detail::toMultibyte(view()).value_or(std::string());
  return byteArrayOf(bytes, static_cast<int32_t>(bytes.size()) + (addTerminator ? 1 : 0));
}

// Each reserved byte becomes "%" and two upper-case hex digits. For example, "a b" in mode 0 gives
// "a%20b".
DPtr<DString> DString::urlEncode(int32_t mode) const {
  DPtr<DbyteArray> bytes = mode == 0 ? toUTF8() : mode == 1 ? getBytes(false) : new DbyteArray(0);
  std::u16string encoded;
  encoded.reserve(static_cast<size_t>(bytes->length) * 3);
  for (int32_t i = 0; i < bytes->length; ++i) {
    const auto byte = static_cast<uint8_t>(bytes->data[i]);
    if (isUnreserved(byte)) {
      encoded += byte;
    } else {
      encoded += u'%';
      encoded += u"0123456789ABCDEF"[byte >> 4];
      encoded += u"0123456789ABCDEF"[byte & 0xF];
    }
  }
  return detail::newJoinedString(encoded, {});
}

}  // namespace tqm::lang
