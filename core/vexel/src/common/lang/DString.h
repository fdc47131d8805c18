#pragma once
// The system's text type: an immutable string of UTF-16 units with a cached hash. Operations
// that yield text return a new string, except toString, trim and the replace operations,
// which return the same string when nothing changes. Every operation works on all `length`
// units, so a string may hold a zero unit (modified UTF-8 carries U+0000 as C0 80).
#include <cstdint>
#include <string_view>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"

namespace tqm::lang {

inline constexpr const char16_t* kStringSource = u"..\\..\\src\\common\\lang\\DString";

class DString;
namespace detail {
// A new string of both texts copied once; the runtime's own text builders make strings with it.
DString* newJoinedString(std::u16string_view left, std::u16string_view right);
}  // namespace detail

class DString final : public DObject {
 public:
  DOBJECT_CLASS_NAME(DString)

  // The units before the terminator.
  explicit DString(const char16_t* text);
  // `count` units as they are; a negative count gives the empty string.
  DString(const char16_t* units, int32_t count);
  // One unit per byte, by sign extension: 0x80-0xFF become U+FF80-U+FFFF.
  explicit DString(const char* text);
  explicit DString(DPtr<DString> other);
  DString(const DString&) = delete;
  DString& operator=(const DString&) = delete;
  ~DString() override;

  int32_t length() const { return m_length; }
  // The units followed by a zero unit.
  const char16_t* text() const { return m_units; }
  std::u16string_view view() const { return {m_units, static_cast<size_t>(m_length)}; }

  char16_t charAt(int32_t index) const;
  DPtr<DString> substring(int32_t begin, int32_t end) const;
  DPtr<DString> substring(int32_t begin) const;

  int32_t indexOf(char16_t unit) const;
  int32_t indexOf(char16_t unit, int32_t from) const;
  int32_t indexOf(DPtr<DString> str) const;
  int32_t indexOf(DPtr<DString> str, int32_t from) const;
  int32_t lastIndexOf(char16_t unit) const;

  // -1, 0 or 1, comparing units as unsigned values; a proper prefix is smaller.
  int32_t compareTo(DPtr<DString> str) const;
  bool equals(DPtr<DString> str) const;
  // True when the other object's toString has the same text.
  bool equals(DObject* other) override;
  bool equals(const char16_t* text) const;
  bool startsWith(DPtr<DString> prefix) const;
  // The same against the units of a literal, making no string of them.
  bool startsWith(const char16_t* prefix) const;
  bool endsWith(DPtr<DString> suffix) const;

  // h = 31 * h + unit over all units, cached (a hash of 0 is computed again at every call).
  int32_t hashCode() override;
  DPtr<DString> toString() override;

  DPtr<DString> trim();
  DPtr<DString> toLowerCase() const;
  DPtr<DString> toUpperCase() const;
  // The unit toUpperCase puts in place of `unit`: the mapping is unit for unit.
  static char16_t toUpperCase(char16_t unit);
  DPtr<DString> replace(char16_t oldUnit, char16_t newUnit);
  // Occurrences found from the left, not overlapping; an empty target replaces nothing.
  DPtr<DString> replace(DPtr<DString> target, DPtr<DString> replacement);

  // The text in the host's multibyte encoding, UTF-8; an unpaired surrogate gives no bytes.
  DPtr<DbyteArray> getBytes(bool addTerminator) const;
  // Modified UTF-8: U+0000 as C0 80, each surrogate unit in three bytes of its own.
  DPtr<DbyteArray> toUTF8() const;
  static DPtr<DString> fromUTF8(DPtr<DbyteArray> bytes);
  // Percent-encodes the UTF-8 bytes (mode 0) or the getBytes(false) bytes (mode 1); any
  // other mode encodes no bytes.
  DPtr<DString> urlEncode(int32_t mode) const;

 private:
  friend DString* detail::newJoinedString(std::u16string_view left, std::u16string_view right);

  // One copy of both texts, one after the other.
  DString(std::u16string_view left, std::u16string_view right);

  int32_t m_length = 0;
  char16_t* m_units = nullptr;
  int32_t m_hash = 0;
};

// Joining; a null operand reads as "null".
DPtr<DString> operator+(const DPtr<DString>& left, DPtr<DString> right);
DPtr<DString> operator+(const DPtr<DString>& left, const char16_t* right);
DPtr<DString> operator+(const char16_t* left, DPtr<DString> right);
DPtr<DString> operator+(const DPtr<DString>& left, int32_t number);
// A unit would join as its decimal number; make that a compile error instead.
DPtr<DString> operator+(const DPtr<DString>& left, char16_t unit) = delete;

}  // namespace tqm::lang
