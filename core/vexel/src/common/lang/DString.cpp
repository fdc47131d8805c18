/*
 * DString keeps one heap array of its units plus a zero terminator, and a lazily computed hash.
 * Every string that an operation produces goes through newJoinedString and the private two-view
 * constructor, so each result costs exactly one allocation and one copy. The public constructors
 * first pass their source through checkedSource, which turns a null source into a NullPointer
 * exception before anything is read. Searches, comparisons and slices all work on view(), which
 * covers the full length, so embedded zero units take part like any other unit.
 */
#include "common/lang/DString.h"

#include <algorithm>
#include <string>

#include "common/lang/DExceptionBase.h"
#include "common/lang/NumberText.h"
#include "common/lang/PlatformText.h"

namespace tqm::lang {

namespace {

constexpr std::u16string_view kNullText = u"null";

// A null string reads as the four units "null"; the joining operators and the replacement text of
// replace rely on this.
std::u16string_view textOrNull(const DPtr<DString>& string) {
  return string ? string->view() : kNullText;
}

std::u16string_view textOrNull(const char16_t* text) {
  return text ? std::u16string_view(text) : kNullText;
}

template <class P>
P checkedSource(P source, int32_t line) {
  if (!source) throwException(DExceptionCode::NullPointer, kStringSource, line);
  return source;
}

std::u16string widened(const char* text) {
  std::u16string units;
  // Sign extension: the platform's narrow characters are signed.
  for (; *text; ++text) units += static_cast<char16_t>(static_cast<int16_t>(*text));
  return units;
}

// Every unit up to U+0020 counts as blank, including control units and U+0000, so trim turns "\t
// a\0" into "a".
bool isBlank(char16_t unit) { return unit <= u' '; }

// The units are mapped one for one, so the result always has the same length as the source.
DPtr<DString> mapped(std::u16string_view text, char16_t (*map)(char16_t)) {
  std::u16string units(text);
  std::transform(units.begin(), units.end(), units.begin(), map);
  return detail::newJoinedString(units, {});
}

}  // namespace

namespace detail {

DString* newJoinedString(std::u16string_view left, std::u16string_view right) {
  return new DString(left, right);
}

}  // namespace detail

DString* newStringFromText(const char16_t* text) { return new DString(text); }

// The terminator goes at m_length, so text() can be read as a C string while units inside the
// length may still be zero.
DString::DString(std::u16string_view left, std::u16string_view right)
    : m_length(static_cast<int32_t>(left.size() + right.size())),
      m_units(new char16_t[left.size() + right.size() + 1]) {
  left.copy(m_units, left.size());
  right.copy(m_units + left.size(), right.size());
  m_units[m_length] = 0;
}

DString::DString(const char16_t* text) : DString(checkedSource(text, 62), std::u16string_view()) {}

// A negative count is raised to zero, so the view is empty and nothing is read from units.
DString::DString(const char16_t* units, int32_t count)
    : DString(std::u16string_view(checkedSource(units, 78), std::max(count, 0)),
              std::u16string_view()) {}

DString::DString(const char* text)
    : DString(widened(checkedSource(text, 49)), std::u16string_view()) {}

DString::DString(DPtr<DString> other) : DString(other->view(), std::u16string_view()) {}

DString::~DString() { delete[] m_units; }

char16_t DString::charAt(int32_t index) const {
  if (index < 0) throwException(DExceptionCode::StringIndexOutOfBounds, kStringSource, 441);
  if (index >= m_length) throwException(DExceptionCode::StringIndexOutOfBounds, kStringSource, 443);
  return m_units[index];
}

// The bounds are checked in a fixed order: begin below zero, then end past the length, then begin
// after end. For example, "hello".substring(1, 3) gives "el".
DPtr<DString> DString::substring(int32_t begin, int32_t end) const {
  if (begin < 0) throwException(DExceptionCode::StringIndexOutOfBounds, kStringSource, 359);
  if (end > m_length) throwException(DExceptionCode::StringIndexOutOfBounds, kStringSource, 361);
  if (begin > end) throwException(DExceptionCode::StringIndexOutOfBounds, kStringSource, 363);
  return detail::newJoinedString(view().substr(begin, end - begin), {});
}

DPtr<DString> DString::substring(int32_t begin) const { return substring(begin, m_length); }

int32_t DString::indexOf(char16_t unit) const { return indexOf(unit, 0); }

// A negative start is treated as 0; a start past the end makes find report npos, so the result is
// -1.
int32_t DString::indexOf(char16_t unit, int32_t from) const {
  size_t found = view().find(unit, std::max(from, 0));
  return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t DString::indexOf(DPtr<DString> str) const { return indexOf(std::move(str), 0); }

// The early return covers a start past the end. An empty target is found at the start itself, so
// "abc".indexOf("", 3) gives 3.
int32_t DString::indexOf(DPtr<DString> str, int32_t from) const {
  std::u16string_view wanted = str->view();
  from = std::max(from, 0);
  if (from > m_length) return -1;
  size_t found = view().find(wanted, from);
  return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t DString::lastIndexOf(char16_t unit) const {
  size_t found = view().rfind(unit);
  return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t DString::compareTo(DPtr<DString> str) const {
  // char16_t compares as unsigned, and a proper prefix compares smaller.
  int order = view().compare(str->view());
  // The raw compare result is reduced to its sign.
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool DString::equals(DPtr<DString> str) const { return str && view() == str->view(); }

// The text comes from other->toString(); for a DString that is the string itself.
bool DString::equals(DObject* other) {
  if (!other) return false;
  DPtr<DString> text = other->toString();
  return text && view() == text->view();
}

bool DString::equals(const char16_t* text) const {
  return text && view() == std::u16string_view(text);
}

bool DString::startsWith(DPtr<DString> prefix) const { return view().starts_with(prefix->view()); }

bool DString::startsWith(const char16_t* prefix) const {
  return view().starts_with(std::u16string_view(prefix));
}

bool DString::endsWith(DPtr<DString> suffix) const { return view().ends_with(suffix->view()); }

// The arithmetic is unsigned, so it wraps modulo 2^32 before being stored as int32. For example,
// "ab" gives 97 * 31 + 98 = 3105.
int32_t DString::hashCode() {
  if (m_hash == 0) {
    uint32_t hash = 0;
    for (char16_t unit : view()) hash = 31 * hash + unit;
    m_hash = static_cast<int32_t>(hash);
  }
  return m_hash;
}

DPtr<DString> DString::toString() { return this; }

DPtr<DString> DString::trim() {
  std::u16string_view text = view();
  size_t first = 0;
  size_t end = text.size();
  while (first < end && isBlank(text[first])) ++first;
  while (end > first && isBlank(text[end - 1])) --end;
  // The string itself is returned when neither end has a blank unit; an all-blank string gives a
  // new empty string.
  if (first == 0 && end == text.size()) return this;
  return detail::newJoinedString(text.substr(first, end - first), {});
}

DPtr<DString> DString::toLowerCase() const { return mapped(view(), detail::lowerCaseUnit); }

DPtr<DString> DString::toUpperCase() const { return mapped(view(), detail::upperCaseUnit); }

char16_t DString::toUpperCase(char16_t unit) { return detail::upperCaseUnit(unit); }

DPtr<DString> DString::replace(char16_t oldUnit, char16_t newUnit) {
  // Only the empty string returns itself; any other string is copied before units are swapped.
  if (m_length == 0) return this;
  std::u16string units(view());
  std::replace(units.begin(), units.end(), oldUnit, newUnit);
  return detail::newJoinedString(units, {});
}

DPtr<DString> DString::replace(DPtr<DString> target, DPtr<DString> replacement) {
  std::u16string_view text = view();
  std::u16string_view wanted = target->view();
  // An empty target would be found at every position without advancing.
  if (wanted.empty()) return this;
  std::u16string result;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(wanted, pos)) != std::u16string_view::npos;
       pos = hit + wanted.size()) {
    result.append(text.substr(pos, hit - pos)).append(textOrNull(replacement));
  }
  // A hit at position 0 moves pos to the target's nonzero size, so pos is still 0 only when
  // nothing was found. For example, "aXbXc" with target "X" and a null replacement gives
  // "anullbnullc".
  if (pos == 0) return this;
  result.append(text.substr(pos));
  return detail::newJoinedString(result, {});
}

// Both sides are copied straight into one new array, with no intermediate string.
DPtr<DString> operator+(const DPtr<DString>& left, DPtr<DString> right) {
  return detail::newJoinedString(textOrNull(left), textOrNull(right));
}

DPtr<DString> operator+(const DPtr<DString>& left, const char16_t* right) {
  return detail::newJoinedString(textOrNull(left), textOrNull(right));
}

DPtr<DString> operator+(const char16_t* left, DPtr<DString> right) {
  return detail::newJoinedString(textOrNull(left), textOrNull(right));
}

// The digits are built in a stack buffer and copied once into the joined string.
DPtr<DString> operator+(const DPtr<DString>& left, int32_t number) {
  return detail::newJoinedString(textOrNull(left), detail::NumberText::decimal(number).view());
}

}  // namespace tqm::lang
