/*
 * Builds the command line from Linux arguments and turns it into configuration entries. Tokens
 * cuts the mutable line in place. parseCommandLine matches each token by prefix, reads a switch's
 * value from the unit just after the switch name, then skips the following token. Width and height
 * are collected across all tokens and stored as a single RESOLUTION entry at the end.
 */
#include "win/CommandLine.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "common/lang/DInteger.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"
#include "platform/text.h"

namespace tqm::host {

namespace {

using lang::DbyteArray;
using lang::DPtr;
using lang::DString;

constexpr char16_t kBlank = u' ';

// The blank-separated tokens of a line, cut out in place one at a time.
class Tokens {
 public:
  explicit Tokens(char16_t* line) : m_next(line) {}

  // Skips leading blanks and returns null at the terminator. Otherwise it ends the token by
  // writing 0 over the blank after it and steps past that blank, so the next call starts on the
  // next token.
  char16_t* next() {
    while (*m_next == kBlank) ++m_next;
    if (!*m_next) return nullptr;
    char16_t* token = m_next;
    while (*m_next && *m_next != kBlank) ++m_next;
    if (*m_next) *m_next++ = 0;
    return token;
  }

 private:
  char16_t* m_next;
};

bool hasPrefix(const char16_t* token, std::u16string_view prefix) {
  return std::u16string_view(token).substr(0, prefix.size()) == prefix;
}

// The text after the switch and its one separator, up to the next terminator. A switch that
// ends the line has no separator and so no value.
const char16_t* switchValue(const char16_t* token, std::u16string_view name,
                            const char16_t* lineEnd) {
  // Example: in "/width 320" the blank at index 6 has become a terminator, so value points at
  // index 7 and reads "320". If "/width" ends the line, value is lineEnd+1, so null results.
  const char16_t* value = token + name.size() + 1;
  return value <= lineEnd ? value : nullptr;
}

bool isSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// Leading blanks, a sign and decimal digits, as the C library's _wtol reads them; a number
// beyond 32 bits saturates.
int32_t leadingNumber(const char16_t* text) {
  while (isSpace(*text)) ++text;
  bool negative = *text == u'-';
  if (*text == u'-' || *text == u'+') ++text;
  int64_t magnitude = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    magnitude = magnitude * 10 + (*text - u'0');
    // Stops once magnitude passes INT32_MAX+1, so it cannot overflow. The clamps then saturate:
    // "-2147483648" stays exact, while "9999999999" gives INT32_MAX.
    if (magnitude > int64_t{INT32_MAX} + 1) break;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::u16string_view textOf(const DPtr<DString>& text) { return text->view(); }

}  // namespace

std::u16string commandLineOf(int argc, const char* const* argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += kBlank;
    const auto length = static_cast<int32_t>(std::strlen(argv[i]));
    // Each argument is decoded as UTF-8 from a DbyteArray copy of its bytes; the memcpy is skipped
    // for an empty argument.
    DPtr<DbyteArray> bytes = new DbyteArray(length);
    if (length > 0) std::memcpy(bytes->data, argv[i], static_cast<size_t>(length));
    line += textOf(DString::fromUTF8(bytes));
  }
  return line;
}

std::u16string commandLineCopy(std::u16string_view line) {
  return std::u16string(line.substr(0, kCommandLineCopyUnits));
}

void parseCommandLine(char16_t* line, const ConfigEntrySink& store) {
  static constexpr std::u16string_view kNoFullScreen = u"/nofullscreen";
  static constexpr std::u16string_view kResoultion = u"/resoultion";
  static constexpr std::u16string_view kWidth = u"/width";
  static constexpr std::u16string_view kHeight = u"/height";
  static constexpr std::u16string_view kGraphicSystem = u"/graphicsystem";
  static constexpr std::u16string_view kOpenGlEs = u"opengl_es";

  // Measured before tokenising, because the terminators that Tokens writes would cut short a later
  // length measurement.
  const char16_t* lineEnd = line + std::u16string_view(line).size();
  int32_t width = -1;
  int32_t height = -1;
  Tokens tokens(line);
  while (char16_t* token = tokens.next()) {
    // A switch that takes no value continues past the skip of the following token.
    if (hasPrefix(token, kNoFullScreen)) {
      store(u"NOFULLSCREEN", u"true");
      continue;
    }
    if (hasPrefix(token, kResoultion)) {
      if (const char16_t* value = switchValue(token, kResoultion, lineEnd))
        store(u"RESOULTION", value);
    } else if (hasPrefix(token, kWidth)) {
      if (const char16_t* value = switchValue(token, kWidth, lineEnd)) width = leadingNumber(value);
    } else if (hasPrefix(token, kHeight)) {
      if (const char16_t* value = switchValue(token, kHeight, lineEnd))
        height = leadingNumber(value);
    } else if (hasPrefix(token, kGraphicSystem)) {
      const char16_t* value = switchValue(token, kGraphicSystem, lineEnd);
      if (value && platform::text::startsWithIgnoringCase(value, kOpenGlEs))
        store(u"GRAPHICSYSTEM", kOpenGlEs);
    } else {
      std::u16string_view entry(token);
      size_t separator = entry.find(u'=');
      if (separator != std::u16string_view::npos)
        store(entry.substr(0, separator), entry.substr(separator + 1));
      // A key=value token is self-contained, so it does not consume the next token.
      continue;
    }
    tokens.next();  // the switch's value
  }
  // Both values must have parsed to at least 1, and -1 marks a switch never seen. A later /width
  // or /height replaces an earlier one.
  if (width >= 1 && height >= 1)
    store(u"RESOLUTION",
          textOf(lang::DInteger::toString(width) + u"x" + lang::DInteger::toString(height)));
}

}  // namespace tqm::host
