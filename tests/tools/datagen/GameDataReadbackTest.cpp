// The archive the build wrote, read back entry by entry through the layers the game reads it
// with: the runtime's archive reader, image factory and text-table parser, and the sound library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "PackReader.h"
#include "ZipEntries.h"
#include "common/io/D7zipInputStream.h"
#include "common/io/DArchive.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "common/util/DStringManager.h"
#include "common/util/TextLines.h"
#include "fonts/FontMetrics.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "levels/LevelPacks.h"
#include "sound/SoundFormat.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sounds/SoundChecks.h"
#include "support/ByteArrays.h"
#include "support/GraphicsScope.h"
#include "support/Narrow.h"
#include "texts/TextCodec.h"
#include "texts/TextTable.h"
#include "zelvar/application/ResolutionClasses.h"

namespace {

using datagen::Bytes;
using tqm::io::D7zipInputStream;
using tqm::io::DArchive;
using tqm::io::DByteArrayInputStream;
using tqm::io::DDataInputStream;
using tqm::io::DInputStream;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
namespace TextEncoding = tqm::util::TextEncoding;

// Each code point becomes one UTF-16 unit; for example Ä (U+00C4) becomes unit 0x00C4. value()
// throws on malformed UTF-8, and that exception ends the test.
DPtr<DString> wide(std::string_view utf8) {
  const std::u32string text = datagen::decodeUtf8(utf8).value();
  const std::u16string units(text.begin(), text.end());  // the data set stays within 16 bits
  return DPtr<DString>(new DString(units.data(), static_cast<int32_t>(units.size())));
}

// How the game reads each entry, told by its name.
enum class Kind { Picture, PackFrames, RecordTable, RecordLines, ByteTable, FontMetrics, LevelPack, Wave, Module };

// The order of the tests matters. lang.dat is tested before the generic ".dat" rule, which would
// otherwise make it a ByteTable. "/font_0.dat" is tested before ByteTable, although its slash
// already keeps it out of that rule. ByteTable covers only top-level names such as "240x320.dat".
// Names that match nothing give nullopt, which the first test reports.
std::optional<Kind> kindOf(const std::string& name) {
  if (name.ends_with(".png")) return Kind::Picture;
  if (name.ends_with(".pack.txt")) return Kind::PackFrames;
  if (name == "lang.dat" || name == "dat/options.dat" || name.starts_with("dat/cfg_")) return Kind::RecordTable;
  if (name.starts_with("dat/hlp_")) return Kind::RecordLines;
  if (name.ends_with("/font_0.dat")) return Kind::FontMetrics;
  if (name.ends_with(".dat") && name.find('/') == std::string::npos) return Kind::ByteTable;
  if (name.ends_with(".zl2")) return Kind::LevelPack;
  if (name.starts_with("snd/") && name.ends_with(".wav")) return Kind::Wave;
  if (name.starts_with("snd/") && name.ends_with(".mod")) return Kind::Module;
  return std::nullopt;
}

// The archive is opened and the entries are read once per suite. Each test then makes that archive
// current for D7zipInputStream.
class GameDataReadback : public ::testing::Test {
 protected:
  // The archive is read in two ways. readZipEntries gives the reference bytes, and the whole
  // file's bytes open the runtime's DArchive. The tests compare the two.
  static void SetUpTestSuite() {
    // Allocated on the heap so that the suite owns its lifetime explicitly; TearDownTestSuite
    // deletes it.
    s_written = new std::vector<std::pair<std::string, Bytes>>(readZipEntries(GAME_DATA));
    std::ifstream in(GAME_DATA, std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    s_archive = DArchive::open(DPtr<DInputStream>(new DByteArrayInputStream(bytesOf(file))), wide(""));
  }
  static void TearDownTestSuite() {
    // Releases the archive before the reference entries are freed.
    s_archive = nullptr;
    delete s_written;
  }
  // open() and readAll() work through this current archive, and TearDown clears it so that no
  // archive stays current after a test.
  void SetUp() override { D7zipInputStream::setCurrentArchive(s_archive); }
  void TearDown() override { D7zipInputStream::setCurrentArchive(nullptr); }

  // The entries libarchive reads, in archive order.
  static const std::vector<std::pair<std::string, Bytes>>& written() { return *s_written; }
  // Names are listed in archive order, which the help-page test relies on.
  static std::vector<std::string> namesOf(Kind kind) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written())
      if (kindOf(name) == kind) names.push_back(name);
    return names;
  }
  // Finds the entry by a linear search on its name.
  static const Bytes& bytesOfEntry(const std::string& name) {
    return std::ranges::find(written(), name, &std::pair<std::string, Bytes>::first)->second;
  }

  // The entry as the runtime hands it out to the game.
  static DPtr<DInputStream> open(const std::string& name) { return D7zipInputStream::open(wide(name)); }
  // Reads 4096-byte chunks until read() returns zero or less. A 10000-byte entry takes reads of
  // 4096, 4096 and 1808 bytes.
  static Bytes readAll(const std::string& name) {
    DPtr<DInputStream> in = open(name);
    Bytes bytes;
    int8_t chunk[4096];
    for (int32_t n; (n = in->read(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
  }
  static DPtr<DImage> picture(const std::string& name) {
    return DImageFactory::instance().createImage(open(name), 0, false);
  }
  // Every line of a text in the runtime's reading, up to the end of the data.
  static std::vector<std::string> lines(const std::string& name, int32_t encoding) {
    // Reading ends either when readTextLine returns null or when it throws EOF. Any other
    // exception propagates and fails the test.
    DPtr<DDataInputStream> in = new DDataInputStream(open(name));
    std::vector<std::string> out;
    try {
      while (DPtr<DString> line = tqm::util::readTextLine(in, encoding)) out.push_back(utf8(line->view()));
    } catch (const tqm::lang::DExceptionBase& e) {
      if (!e.matches(tqm::lang::DExceptionCode::EOF_)) throw;
    }
    return out;
  }
  // Each UTF-16 unit is widened to one code point, the inverse of wide().
  static std::string utf8(std::u16string_view units) {
    return datagen::encodeUtf8(std::u32string(units.begin(), units.end()));
  }

  GraphicsScope m_graphics;
  static inline std::vector<std::pair<std::string, Bytes>>* s_written = nullptr;
  static inline DPtr<DArchive> s_archive;
};

// Checks that the runtime's entry list and libarchive's list agree in count and order, and that
// the runtime's size and bytes for each entry match.
TEST_F(GameDataReadback, EveryEntryOpensWithTheBytesWritten) {
  DPtr<tqm::util::DVector> names = s_archive->entryNames();
  ASSERT_EQ(names->size(), static_cast<int32_t>(written().size()));
  for (int32_t i = 0; i < names->size(); ++i) {
    const std::string name = narrow(static_cast<DString*>(names->elementAt(i))->view());
    SCOPED_TRACE(name);
    EXPECT_EQ(name, written()[static_cast<std::size_t>(i)].first);
    EXPECT_TRUE(kindOf(name)) << "an entry the game has no reader for";
    // getSize must agree with the bytes libarchive extracted, not just with what readAll returns.
    EXPECT_EQ(D7zipInputStream::getSize(wide(name)), static_cast<int32_t>(bytesOfEntry(name).size()));
    EXPECT_EQ(readAll(name), bytesOfEntry(name));
  }
}

// Checks that the size the image factory decodes equals the size stored in the PNG file.
TEST_F(GameDataReadback, EveryPictureDecodesThroughTheImageFactoryAtItsSize) {
  const auto names = namesOf(Kind::Picture);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Bytes& png = bytesOfEntry(name);
    auto header = [&](std::size_t at) {  // the PNG header's big-endian size fields
      return static_cast<int32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    };
    DPtr<DImage> image = picture(name);
    ASSERT_TRUE(image);
    // In the PNG format the 8-byte signature, IHDR length and type come before width at offset 16
    // and height at offset 20. The bytes 00 00 01 E0 there give 480.
    EXPECT_EQ(image->getWidth(), header(16));
    EXPECT_EQ(image->getHeight(), header(20));
  }
}

// A pack's frames are "name;x;y;w;h" lines read one byte per character.
TEST_F(GameDataReadback, EveryPackFrameLiesInsideItsPicture) {
  const auto names = namesOf(Kind::PackFrames);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // For example, "r240/img/menu.pack.txt" gives "r240/img/menu.pack.png".
    DPtr<DImage> pack = picture(name.substr(0, name.size() - 4) + ".png");
    ASSERT_TRUE(pack);
    const auto frames = lines(name, TextEncoding::Bytes);
    EXPECT_FALSE(frames.empty());
    for (const std::string& frame : frames) {
      // Field 0 is the name; fields 1 to 4 are x, y, w and h, parsed by the runtime's own integer
      // parser.
      auto fields = tqm::util::TextTable::split(wide(frame), u';');
      ASSERT_EQ(fields->length, 5) << frame;
      int32_t v[4];
      for (int i = 0; i < 4; ++i) v[i] = tqm::lang::DInteger::parseInt(fields[i + 1]);
      // The frame must lie inside the picture and have a positive size. A frame at x 0 with width
      // 196 in a picture 196 wide passes, since 0 + 196 <= 196.
      EXPECT_TRUE(v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 && v[0] + v[2] <= pack->getWidth() &&
                  v[1] + v[3] <= pack->getHeight())
          << frame << " outside " << pack->getWidth() << "x" << pack->getHeight();
    }
  }
}

// The runtime's table holds every key the generator wrote, with the value as written.
TEST_F(GameDataReadback, EveryTextTableParsesAsWritten) {
  // Pairs each table kind with the encoding the runtime uses to read it.
  struct Table {
    Kind kind;
    int32_t encoding;
  };
  std::size_t tables = 0;
  for (const Table table :
       {Table{Kind::RecordTable, TextEncoding::StringRecords}, Table{Kind::ByteTable, TextEncoding::Bytes}})
    for (const std::string& name : namesOf(table.kind)) {
      SCOPED_TRACE(name);
      ++tables;
      std::vector<std::string> source;
      if (table.kind == Kind::RecordTable) {
        // Record tables are decoded from their records. Byte tables are split on newlines, and
        // empty lines are dropped so they give no source line.
        source = datagen::decodeRecords(bytesOfEntry(name)).value();
      } else {
        const Bytes& bytes = bytesOfEntry(name);
        source = datagen::splitList(std::string(bytes.begin(), bytes.end()), '\n');
        std::erase(source, "");
      }
      // The generator's own parse of the written text gives the keys and values the runtime must
      // reproduce.
      const datagen::TextTable expected = datagen::parseTable(source);
      EXPECT_FALSE(expected.empty());
      DPtr<tqm::util::DStringManager> parsed = new tqm::util::DStringManager();
      parsed->parseText(wide(name), open(name), table.encoding, true, false);
      for (const auto& [key, value] : expected) {
        DPtr<DString> read = parsed->getString(wide(key));
        ASSERT_TRUE(read) << key;
        EXPECT_EQ(utf8(read->view()), value) << key;
      }
    }
  // The total is 11 tables. These are lang.dat and options.dat, cfg_en and cfg_de, and the seven
  // top-level "WxH.dat" tables, which count as ByteTable.
  EXPECT_EQ(tables, 2u + 2u + 7u);  // lang and options, one per language, one per screen size

  // Each resolution family's "WxH.dat" must hold exactly one line, "PATH=" followed by its folder.
  // Width 240 and height 320 give "240x320.dat".
  for (const auto& family : zelvar::kResolutionFamilies) {
    const std::string name = std::to_string(family.width) + "x" + std::to_string(family.height) + ".dat";
    EXPECT_EQ(lines(name, TextEncoding::Bytes), std::vector<std::string>{std::string("PATH=") + family.folder});
  }
  for (const char* language : {"en", "de"}) {
    const std::string name = std::string("dat/cfg_") + language + ".dat";
    DPtr<tqm::util::DStringManager> parsed = new tqm::util::DStringManager();
    parsed->parseText(wide(name), open(name), TextEncoding::StringRecords, true, false);
    for (const char* key : {"START_MESSAGE", "SITE_URL", "STR_SUPPORT", "WORLD_NAME", "MENU_LTYPE"})
      EXPECT_TRUE(parsed->getString(wide(key))) << name << " " << key;
    // WORLD_NAME must split into exactly one name per level of a pack.
    EXPECT_EQ(tqm::util::DStringManager::split(parsed->getString(wide("WORLD_NAME")))->length,
              datagen::levels::kLevelsPerPack);
  }
}

// A device without a touch screen shows the start message and one of these options lists.
TEST_F(GameDataReadback, TextsForDevicesWithoutATouchScreenPromiseNoStylus) {
  const struct {
    const char* language;
    std::string stylus;
  } languages[] = {{"en", "stylus"}, {"de", "stift"}};
  for (const auto& [language, stylus] : languages) {
    const std::string name = std::string("dat/cfg_") + language + ".dat";
    DPtr<tqm::util::DStringManager> parsed = new tqm::util::DStringManager();
    parsed->parseText(wide(name), open(name), TextEncoding::StringRecords, true, false);
    for (const char* key : {"START_MESSAGE", "MENU_OPTION", "MENU_OPTION_ACCELEROMETER"}) {
      std::string text = utf8(parsed->getString(wide(key))->view());
      // tolower works byte by byte, so only ASCII letters are folded. The searched words are
      // lower-case ASCII, so "Stylus" in any case is caught.
      std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_EQ(text.find(stylus), std::string::npos) << name << " " << key << ": " << text;
    }
  }
}

TEST_F(GameDataReadback, EveryHelpPageReadsAsItsRecords) {
  const auto names = namesOf(Kind::RecordLines);
  // Both the set and the order are fixed, and namesOf follows archive order.
  EXPECT_EQ(names, (std::vector<std::string>{"dat/hlp_de.dat", "dat/hlp_en.dat"}));
  for (const std::string& name : names) {
    const auto read = lines(name, TextEncoding::StringRecords);
    EXPECT_FALSE(read.empty()) << name;
    // The runtime's line reading must give exactly the records the generator encoded.
    EXPECT_EQ(read, datagen::decodeRecords(bytesOfEntry(name)).value()) << name;
  }
}

TEST_F(GameDataReadback, EveryFontStripHoldsItsGlyphsAtTheLineHeight) {
  std::set<std::string> folders;
  for (const auto& family : zelvar::kResolutionFamilies) {
    // Families may share a folder, and each folder is checked once. The final count of distinct
    // folders must equal the number of font_0.dat entries.
    if (!folders.insert(family.folder).second) continue;
    const std::string folder = family.folder;
    SCOPED_TRACE(folder);
    const auto metrics = datagen::decodeFontMetrics(readAll(folder + "font_0.dat"));
    ASSERT_TRUE(metrics);
    int total = 0;
    for (const auto& glyph : metrics->glyphs) total += glyph.width;
    DPtr<DImage> strip = picture(folder + "font_0.png");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getHeight(), family.fontHeight);
    // The strip must be at least as wide as the sum of its glyph widths, not exactly that wide.
    EXPECT_GE(strip->getWidth(), total);
  }
  EXPECT_EQ(folders.size(), namesOf(Kind::FontMetrics).size());
}

TEST_F(GameDataReadback, EverySoundLoadsInTheSoundLibraryWithinTheBudget) {
  std::size_t total = 0;
  for (std::string_view sound : datagen::kSoundNames) {
    // Tunes are stored as .mod modules and effects as .wav samples.
    const bool tune = datagen::isTune(sound);
    const std::string name = "snd/" + std::string(sound) + (tune ? ".mod" : ".wav");
    SCOPED_TRACE(name);
    const Bytes bytes = readAll(name);
    total += bytes.size();
    if (tune) {
      sound::SoundModule module;
      EXPECT_EQ(module.load(bytes.data(), bytes.size(), true), sound::kSoundOk);
      EXPECT_LE(bytes.size(), datagen::kMaxTuneBytes);
    } else {
      sound::SoundSample sample;
      ASSERT_EQ(sample.load(bytes.data(), bytes.size(), true), sound::kSoundOk);
      // An effect must be non-empty, mono, within the allowed sample-rate range and within its
      // size limit.
      EXPECT_GT(sample.frames(), 0u);
      EXPECT_FALSE(sample.stereo());
      EXPECT_GE(sample.sampleRate(), static_cast<uint32_t>(datagen::kMinEffectRate));
      EXPECT_LE(sample.sampleRate(), static_cast<uint32_t>(datagen::kMaxEffectRate));
      EXPECT_LE(bytes.size(), datagen::kMaxEffectBytes);
    }
  }
  // The number of .wav and .mod entries under snd/ must equal the number of listed sounds, so any
  // unlisted sound file fails here.
  EXPECT_EQ(namesOf(Kind::Wave).size() + namesOf(Kind::Module).size(), datagen::kSoundNames.size());
  // The sum of all sound sizes must stay within the total budget.
  EXPECT_LE(total, datagen::kSoundBudget);
}

// Per level, block A then block B, each with the grid count of its source.
TEST_F(GameDataReadback, EveryLevelBlockHasItsSourcesGridCount) {
  EXPECT_EQ(namesOf(Kind::LevelPack).size(), datagen::levels::kPacks.size());
  for (const auto& pack : datagen::levels::kPacks) {
    SCOPED_TRACE(std::string(pack.entry));
    const Bytes bytes = readAll(std::string(pack.entry));
    datagen::Report ignored;
    const auto levels =
        datagen::levels::parseLevels(datagen::levels::readPackSource(std::string(pack.source)), "", ignored);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(datagen::levels::kLevelsPerPack));
    datagen::levels::PackReader reader(bytes);
    for (const auto& level : levels) {
      // A pack that does not play set B uses set A's grid count for its B block.
      const auto& setB = pack.playsSetB ? *level.setB : level.setA;
      // Each block() call takes the next block, so these two checks must keep the A-then-B order.
      // The atEnd check afterwards shows that no block is left over.
      EXPECT_EQ(reader.block().grids.size(), level.setA.grids.size()) << "level " << level.number << " set A";
      EXPECT_EQ(reader.block().grids.size(), setB.grids.size()) << "level " << level.number << " set B";
    }
    EXPECT_TRUE(reader.atEnd());
  }
}

}  // namespace
