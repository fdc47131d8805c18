/*
 * Expands a printf-like format over typed arguments into one string and sends it to
 * OutputDebugStringW. Each conversion takes the next argument through take, which yields null once
 * the arguments run out. number() turns a missing or text argument into 0.
 */
#include "win/DebugPrintf.h"

#include <string>

#include "common/lang/DInteger.h"
#include "common/lang/DString.h"
#include "platform/notices.h"

namespace tqm::host {

namespace {

std::u16string textOf(const DebugArg* arg, char16_t conversion) {
  // %s reads only the wide pointer and %S only the narrow one, so a string of the other width
  // prints NULL. Narrow bytes are widened unit by unit, with no decoding.
  if (conversion == u's' && arg && arg->wide()) return arg->wide();
  if (conversion == u'S' && arg && arg->narrow()) {
    std::u16string text;
    for (const char* c = arg->narrow(); *c; ++c)
      text += static_cast<char16_t>(static_cast<uint8_t>(*c));
    return text;
  }
  return u"NULL";
}

std::u16string hexOf(int32_t number, bool upper) {
  std::u16string text(lang::DInteger::toHexString(number)->view());
  if (upper)
    for (char16_t& unit : text)
      if (unit >= u'a' && unit <= u'f') unit = static_cast<char16_t>(unit - u'a' + u'A');
  return text;
}

}  // namespace

void debugPrintf(const char16_t* format, std::initializer_list<DebugArg> args) {
  std::u16string line;
  const DebugArg* next = args.begin();
  auto take = [&]() -> const DebugArg* { return next != args.end() ? next++ : nullptr; };
  auto number = [&] {
    const DebugArg* arg = take();
    return arg && !arg->isText() ? arg->number() : 0;
  };
  for (const char16_t* f = format ? format : u""; *f; ++f) {
    if (*f != u'%') {
      line += *f;
      continue;
    }
    // A '%' that ends the format is dropped and ends the loop, so f never steps past the
    // terminator.
    if (!*++f) break;
    switch (*f) {
      case u'd': line += lang::DInteger::toString(number())->view(); break;
      case u'x': line += hexOf(number(), false); break;
      case u'X': line += hexOf(number(), true); break;
      case u'c': line += static_cast<char16_t>(number()); break;
      case u's':
      case u'S': line += textOf(take(), *f); break;
      default: line += *f; break;
    }
  }
  if (line.size() > kDebugLineUnits) line.resize(kDebugLineUnits);
  OutputDebugStringW(line.c_str());
}

}  // namespace tqm::host
