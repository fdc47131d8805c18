/*
 * Checks the text layer of the generator. Records are encoded as a 16-bit length followed by
 * modified UTF-8, and decoding returns nullopt on any malformed input. Table lines split into key
 * and value pairs, and lists split on ";". Game integers are decimal or "0x" hex, and help-page
 * words beginning "_img" are read as picture numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "texts/LanguageRules.h"
#include "texts/TextCodec.h"
#include "texts/TextTable.h"

namespace {

using datagen::Bytes;

TEST(TextRecords, AreLengthPrefixedModifiedUtf8) {
  // The length prefix is big-endian and counts bytes, not characters: "A=Ü" takes 4.
  const Bytes bytes = datagen::encodeRecords({"A=Ü", "", std::string("N=\0", 3)});
  const Bytes expected{0x00, 0x04, 'A', '=', 0xC3, 0x9C,  // two-byte form
                       0x00, 0x00,                         // an empty line is an empty record
                       0x00, 0x04, 'N', '=', 0xC0, 0x80};  // U+0000 in its two-byte form
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(datagen::decodeRecords(bytes),
            (std::vector<std::string>{"A=Ü", "", std::string("N=\xC0\x80")}));
}

TEST(TextRecords, RejectWhatTheGameCannotRead) {
  EXPECT_THROW(datagen::encodeRecords({"\xF0\x9F\x90\x9F"}), std::invalid_argument);  // beyond 16 bits
  EXPECT_THROW(datagen::encodeRecords({"\xC3"}), std::invalid_argument);              // cut short
  // A record of 0x10000 bytes cannot fit the 16-bit length; 0xFFFF is the largest allowed.
  EXPECT_THROW(datagen::encodeRecords({std::string(0x10000, 'a')}), std::invalid_argument);
  EXPECT_NO_THROW(datagen::encodeRecords({std::string(0xFFFF, 'a')}));
  EXPECT_EQ(datagen::decodeRecords(Bytes{0x00, 0x03, 'a', 'b'}), std::nullopt);  // truncated
  EXPECT_EQ(datagen::decodeRecords(Bytes{0x00}), std::nullopt);
  EXPECT_EQ(datagen::decodeRecords(Bytes{0x00, 0x02, 0xC1, 0x81}), std::nullopt);  // overlong
}

TEST(TextTable, SplitsAtTheFirstEqualsAndTrimsNothing) {
  // Lines without "=" and lines starting with "//" are skipped, and a repeated key keeps its last
  // value.
  const auto table = datagen::parseTable({"A=b=c", "KEY = 5", "// C=comment", "no pair", "A=later"});
  EXPECT_EQ(table.at("A"), "later");
  EXPECT_EQ(table.at("KEY "), " 5");
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(datagen::splitList("a;;b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(datagen::splitList(""), (std::vector<std::string>{""}));
}

TEST(GameInts, AreDecimalOrLowerCaseHex) {
  EXPECT_EQ(datagen::parseGameInt("30"), 30);
  EXPECT_EQ(datagen::parseGameInt("-6"), -6);
  // Only the "0x" prefix has to be lower case; the hex digits may be capitals.
  EXPECT_EQ(datagen::parseGameInt("0xFFFFFF"), 0xFFFFFF);
  for (const char* bad : {"0XFF", "", "3 ", " 3", "0x", "1e3"})
    EXPECT_EQ(datagen::parseGameInt(bad), std::nullopt) << bad;
}

TEST(HelpPictures, AreNumberedWordsOfOneForm) {
  // Each word starting with "_img" yields one entry. Only the c and l forms with a number give a
  // value.
  const auto pictures = datagen::helpPictures({"_img_c_0 text _img_l_28", "_img_x_1 _imgfoo _img_l_ _br"});
  ASSERT_EQ(pictures.size(), 5u);
  EXPECT_EQ(pictures[0], 0);
  EXPECT_EQ(pictures[1], 28);
  EXPECT_EQ(pictures[2], std::nullopt);
  EXPECT_EQ(pictures[3], std::nullopt);
  EXPECT_EQ(pictures[4], std::nullopt);
}

}  // namespace
