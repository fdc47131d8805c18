/*
 * Checks DObject's default toString, which is the class name, an @ and the hash in lowercase
 * hexadecimal. FixedHash supplies chosen hashes.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DInteger.h"
#include "common/lang/DObject.h"
#include "common/lang/DString.h"

using namespace tqm::lang;

namespace {

class FixedHash : public DObject {
 public:
  explicit FixedHash(int32_t hash) : m_hash(hash) {}
  int32_t hashCode() override { return m_hash; }

 private:
  int32_t m_hash;
};

TEST(DObjectToStringTest, NamesTheHashInUnsignedHexadecimal) {
  struct Case {
    int32_t hash;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0, u"DObject@0"}, {0x7FFFFFFF, u"DObject@7fffffff"}, {-1, u"DObject@ffffffff"}};
  for (const Case& c : cases) {
    DPtr<DObject> object = new FixedHash(c.hash);
    EXPECT_EQ(std::u16string(object->toString()->view()), c.expected);
  }
  DPtr<DObject> plain = new DObject();
  // A plain object's text matches DInteger::toHexString of its own hash.
  EXPECT_EQ(std::u16string(plain->toString()->view()),
            u"DObject@" + std::u16string(DInteger::toHexString(plain->hashCode())->view()));
}

}  // namespace
