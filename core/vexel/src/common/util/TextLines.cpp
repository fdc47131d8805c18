/*
 * Turns a data stream into lines of text for the tables, one UTF-16 unit at a time. readTextLine
 * hands string records to readUTF whole; for the other encodings it picks a unit reader once and
 * gathers units up to a line end.
 */
#include "common/util/TextLines.h"

#include "common/lang/DStringBuffer.h"

namespace tqm::util {

using io::DDataInputStream;
using lang::DExceptionBase;
using lang::DPtr;
using lang::DString;
using lang::DStringBuffer;
namespace Code = lang::DExceptionCode;

namespace {

char16_t readByteUnit(DDataInputStream& in) {
  const int32_t byte = in.read();
  if (byte < 0) lang::throwException(Code::EOF_, u"..\\..\\src\\common\\util\\TextLines", __LINE__);
  // Going through int8_t sign-extends the byte, so byte 0xE9 becomes U+FFE9.
  return static_cast<char16_t>(static_cast<int8_t>(byte));
}

}  // namespace

char16_t readUtf8Char(const DPtr<DDataInputStream>& in) {
  const int32_t b0 = in->readByte() & 0xFF;
  if (b0 < 0x80) return static_cast<char16_t>(b0);
  const int32_t b1 = in->readByte() & 0xFF;
  // Leads below 0xE0 take one continuation byte, so C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  if (b0 < 0xE0) return static_cast<char16_t>((b0 & 0x1F) << 6 | (b1 & 0x3F));
  const int32_t b2 = in->readByte() & 0xFF;
  // Three bytes E2 82 AC give (0x2 << 12) | (0x02 << 6) | 0x2C = U+20AC.
  return static_cast<char16_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F));
}

DPtr<DString> readTextLine(const DPtr<DDataInputStream>& in, int32_t encoding) {
  if (encoding == TextEncoding::StringRecords) return in->readUTF();
  const bool utf8 = encoding == TextEncoding::Utf8;
  // Any encoding other than StringRecords and Utf8 reads single bytes.
  auto nextUnit = [&] { return utf8 ? readUtf8Char(in) : readByteUnit(*in); };
  DPtr<DStringBuffer> line = new DStringBuffer();
  try {
    for (char16_t unit = nextUnit(); unit != u'\n'; unit = nextUnit()) {
      if (unit == u'\r') {
        nextUnit();
        break;
      }
      if (unit != u'\uFEFF') line->append(unit);  // only UTF-8 can give U+FEFF
    }
  } catch (const DExceptionBase& e) {
    // Whatever ends the data ends the text; a started line still counts.
    if (!e.matches(Code::Any)) throw;
    if (line->length() == 0) return nullptr;
  }
  return line->toString();
}

}  // namespace tqm::util
