/*
 * Checks rules that span the generator's stages, run on the finished data set. Validator first
 * reads the language list and each language's table and help, then for each resolution family
 * checks its root resolution file, font, character coverage, label widths, text fitting, themes
 * and help pictures. It finishes with the numbering of external level packs and per-folder names
 * hidden by bare names. run() fixes the order: every check reads languages_, and checkBareNames
 * needs the folders that checkFamily records. All problems go to the caller's Report.
 */
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Builders.h"
#include "art/KeyFringe.h"
#include "art/PackRules.h"
#include "fonts/FontMetrics.h"
#include "fonts/FontRules.h"
#include "levels/LevelPacks.h"
#include "texts/LanguageRules.h"
#include "texts/MenuTitles.h"
#include "texts/TextCodec.h"
#include "texts/TextKeys.h"
#include "texts/TextTable.h"
#include "zelvar/application/ResolutionClasses.h"

namespace datagen {

namespace {

// Texts the game draws besides the tables': the version, the name-entry keys, the level box.
constexpr std::u32string_view kFixedTexts = U"v1.4.3 <- ? [ ] : . @ 0123456789";
// The soft-key frame's width less this margin is the room a soft-key label may take.
constexpr int kPromptSoftKeyMargin = 8;

// A rectangle on the screen, x and y its top-left.
struct Box {
  int x, y, w, h;
  // Edges are exclusive: boxes that only touch, such as x 0 width 10 and x 10, do not meet.
  bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The framed pages' text area on a screen of the family, as the game lays it out.
Box textArea(const zelvar::ResolutionFamily& f) {
  // The bottom-right corner is added to the screen size, so it acts as an offset from the screen's
  // bottom-right. For example, width 240 with corners at x 8 and -8 gives an area 224 px wide.
  const auto [topLeft, bottomRight] = zelvar::frameLayout(f.logicalWidth).textCorners;
  return {topLeft.x, topLeft.y, f.width + bottomRight.x - topLeft.x, f.height + bottomRight.y - topLeft.y};
}

constexpr std::string_view kExternalPrefix = "dat/external_";
constexpr std::string_view kExternalSuffix = ".zl2";

// N of "dat/external_N.zl2" when N is written as the game writes it: decimal, no sign, no
// leading zeros, within int.
std::optional<int> externalNumber(std::string_view name) {
  // "dat/external_12.zl2" gives 12. "dat/external_012.zl2" fails because to_string gives "12", and
  // an empty number fails in from_chars.
  if (!name.starts_with(kExternalPrefix) || !name.ends_with(kExternalSuffix)) return std::nullopt;
  const std::string_view digits =
      name.substr(kExternalPrefix.size(), name.size() - kExternalPrefix.size() - kExternalSuffix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars accepts a leading minus, so "-1" parses and is turned away by number < 0.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0 ||
      std::to_string(number) != digits)
    return std::nullopt;
  return number;
}

// Copies the bytes into a std::string unchanged, with no decoding.
std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Text that is not valid UTF-8 counts as empty, so its characters are neither measured nor checked
// for coverage.
std::u32string chars(const std::string& utf8) { return decodeUtf8(utf8).value_or(U""); }

// Lines of a greedy word wrap at width, as the prompts and the start message are laid out.
int wrappedLines(const FontMetrics& font, const std::string& value, int width) {
  int lines = 0;
  for (const auto& paragraph : splitList(value, '\n')) {
    // -1 marks a line with no word on it yet; a first word is placed even when it alone is wider
    // than width.
    int used = -1;
    ++lines;
    for (const auto& word : splitList(paragraph, ' ')) {
      const int w = measureText(font, chars(word));
      const int space = used < 0 ? 0 : measureText(font, U" ");
      if (used >= 0 && used + space + w > width) {
        ++lines;
        used = w;
      } else {
        used = used < 0 ? w : used + space + w;
      }
    }
  }
  return lines;
}

// One language: its id from lang.dat's ID list, the name of its table entry, the parsed table and
// its help paragraphs.
struct Language {
  std::string id;
  std::string entry;
  TextTable table;
  std::vector<std::string> help;
};

struct Family {
  const zelvar::ResolutionFamily* family;
  std::string entry;  // "WxH.dat"
  std::string folder;
};

class Validator {
 public:
  Validator(const DataSet& data, Report& report) : data_(data), report_(report) {}

  void run() {
    readLanguages();
    for (const auto& language : languages_) checkMenuTitles(language.entry, language.table, report_);
    checkEncodings();
    for (const auto& f : zelvar::kResolutionFamilies) checkFamily(f);
    checkLevelCounts();
    checkBareNames();
  }

 private:
  // Decodes an entry into records, reporting each failure under the entry's name. The returned
  // pointer doubles as the success flag, and lines is only overwritten on success.
  const Bytes* records(const std::string& entry, std::vector<std::string>& lines) {
    const Bytes* bytes = data_.find(entry);
    if (!bytes) {
      report_.fail(entry, "entry", "missing from the archive");
      return nullptr;
    }
    auto decoded = decodeRecords(*bytes);
    if (!decoded) {
      report_.fail(entry, "records", "not a sequence of length-prefixed UTF-8 records");
      return nullptr;
    }
    lines = std::move(*decoded);
    return bytes;
  }

  void readLanguages() {
    std::vector<std::string> lines;
    if (!records("lang.dat", lines)) return;
    const auto lang = parseTable(lines);
    // LANG holds display names, which are only checked for font coverage; ID decides which cfg_
    // and hlp_ entries are read. A missing key gives an empty list, so without ID no language is
    // checked at all.
    names_ = lang.contains("LANG") ? splitList(lang.at("LANG")) : std::vector<std::string>{};
    for (const auto& id : lang.contains("ID") ? splitList(lang.at("ID")) : std::vector<std::string>{}) {
      Language language{id, "dat/cfg_" + id + ".dat", {}, {}};
      // A missing or malformed table leaves this language with an empty table, but it still takes
      // part in the help and flag checks.
      if (records(language.entry, lines)) language.table = parseTable(lines);
      records("dat/hlp_" + id + ".dat", language.help);
      languages_.push_back(std::move(language));
    }
    std::vector<std::string> options;
    // Decoded only so that a missing or malformed options file is reported; its records are not
    // used.
    records("dat/options.dat", options);
  }

  // Mode-0 files (resolution files, pack descriptors) are read one byte per character.
  void checkEncodings() {
    for (const auto& [name, bytes] : data_.entries()) {
      // "240x320.dat" at the root is read one byte per character. "dat/cfg_en.dat" holds a '/', so
      // it is not, and lang.dat is excluded by name.
      const bool modeZero = name.ends_with(".txt") || (name.ends_with(".dat") && name.find('/') == std::string::npos &&
                                                       name != "lang.dat");
      if (modeZero && std::ranges::any_of(bytes, [](std::uint8_t b) { return b >= 0x80 || b == '\r'; }))
        report_.fail(name, "bytes", "a one-byte-per-character file holds a byte above 0x7F or a CR");
    }
  }

  // The metrics, with the strip's image in `image`.
  std::optional<FontMetrics> font(const std::string& folder, int height, art::Surface& image) {
    const Bytes* metrics = data_.find(folder + "font_0.dat");
    const Bytes* strip = data_.find(folder + "font_0.png");
    if (!metrics || !strip) {
      report_.fail(folder + "font_0", "font", "strip or metrics missing");
      return std::nullopt;
    }
    auto font = decodeFontMetrics(*metrics);
    if (!font) {
      report_.fail(folder + "font_0.dat", "metrics", "malformed");
      return std::nullopt;
    }
    image = art::decodePng(folder + "font_0.png", text(*strip), report_);
    if (!image) return std::nullopt;
    int total = 0;
    // The strip must be at least the summed glyph widths: glyphs of 4, 6 and 5 px need 15 px.
    for (const auto& g : font->glyphs) total += g.width;
    if (cairo_image_surface_get_height(image.get()) != height)
      report_.fail(folder + "font_0.png", "height", "must be the family's line height " + std::to_string(height));
    if (cairo_image_surface_get_width(image.get()) < total)
      report_.fail(folder + "font_0.png", "width", "narrower than the sum of the glyph widths");
    // Glyph 0 must be the space, and its width plus the font's spacing must be above zero.
    if (font->glyphs.empty() || font->glyphs.front().character != U' ' ||
        font->glyphs.front().width + font->spacing <= 0)
      report_.fail(folder + "font_0.dat", "glyph 0", "must be the space with a positive advance");
    for (const auto& g : font->glyphs) {
      // Every glyph's drawn form must be in the font with the same width, e.g. a 5 px 'a' needs a
      // 5 px 'A'.
      const char32_t capital = drawnCharacter(g.character);
      const auto it = std::ranges::find(font->glyphs, capital, &Glyph::character);
      if (it == font->glyphs.end() || it->width != g.width)
        report_.fail(folder + "font_0.dat", encodeUtf8({&g.character, 1}),
                     "must have its capital's width, since text is measured as written and drawn upper-cased");
    }
    return font;
  }

  // Also collects the characters the texts use into `used`.
  void checkCoverage(const FontMetrics& font, const std::string& folder, std::u32string& used) {
    std::set<char32_t> seen;
    // The first loop collects each distinct non-space character, in first-seen order, for the font
    // rules. The second reports a character or its drawn form that the font lacks, once per
    // folder, entry and character through reported_.
    auto cover = [&](const std::string& entry, const std::string& key, std::u32string_view value) {
      for (char32_t c : value)
        if (c != U' ' && seen.insert(c).second) used.push_back(c);
      for (char32_t c : value)
        for (char32_t shown : {c, drawnCharacter(c)})
          if (shown != U' ' && !hasGlyph(font, shown) && reported_.insert(folder + entry + encodeUtf8({&shown, 1})).second)
            report_.fail(entry, key, "character \"" + encodeUtf8({&shown, 1}) + "\" is not in the font " + folder + "font_0");
    };
    for (const auto& language : languages_) {
      for (const auto& [key, value] : language.table) cover(language.entry, key, chars(value));
      for (const auto& paragraph : language.help) cover("dat/hlp_" + language.id + ".dat", "text", chars(paragraph));
    }
    for (const auto& name : names_) cover("lang.dat", "LANG", chars(name));
    // The fixed texts are checked too, reported against the font's metrics entry.
    cover(folder + "font_0.dat", "fixed texts", kFixedTexts);
  }

  // The menu pack's frames as the game reads them; empty without the pack, whose presence is the
  // image stage's rule.
  art::FrameMap menuFrames(const std::string& folder) {
    // Parse problems go into this throwaway report, not into report_.
    Report ignored;
    const Bytes* menuPack = data_.find(folder + "img/menu.pack.txt");
    return menuPack ? art::parseDescriptor(folder + "img/menu.pack.txt", text(*menuPack), ignored) : art::FrameMap{};
  }

  void fits(const FontMetrics& font, const Language& language, const std::string& key, const std::string& label,
            int limit, const char* box, const std::string& where) {
    const int w = measureText(font, chars(label));
    if (limit > 0 && w > limit)
      report_.fail(language.entry, key, "\"" + label + "\" is " + std::to_string(w) + " px wide, over the " + box +
                                            " of " + std::to_string(limit) + " px in " + where);
  }

  // Labels on the pictures of the family's folder.
  void checkWidths(const FontMetrics& font, const zelvar::ResolutionFamily& f, const std::string& folder) {
    const auto frames = menuFrames(folder);
    // Without the menu pack no limits can be derived, so this folder's label checks are skipped.
    if (frames.empty()) return;
    auto frameWidth = [&](const char* name) {
      return frames.contains(name) ? frames.at(name).w : 0;
    };
    const auto cls = zelvar::menuClass(f.logicalWidth);
    // A missing frame measures 0, giving a limit at or below 0 (e.g. -4 here), which fits() treats
    // as no check.
    const int labelWidth = 2 * frameWidth("itemSteelC") - 4;
    const int titleWidth = frameWidth("info2") - 8;
    const int softWidth = frameWidth("softLeft") - kPromptSoftKeyMargin;
    for (const auto& language : languages_) {
      const auto& t = language.table;
      auto width = [&](const std::string& key) { return t.contains(key) ? measureText(font, chars(t.at(key))) : 0; };
      auto fitsIn = [&](const std::string& key, const std::string& label, int limit, const char* box) {
        fits(font, language, key, label, limit, box, folder);
      };
      for (const auto& rule : kListKeys) {
        if (!rule.menu || !t.contains(std::string(rule.key))) continue;
        // A list item may hold several labels separated by '/', each checked on its own.
        for (const auto& item : splitList(t.at(std::string(rule.key))))
          for (const auto& label : splitList(item, '/')) fitsIn(std::string(rule.key), label, labelWidth, "button label");
      }
      if (t.contains("WORLD_NAME"))
        for (const auto& name : splitList(t.at("WORLD_NAME"))) fitsIn("WORLD_NAME", name, labelWidth, "button label");
      for (const char* key : {"STR_HELP", "STR_SCORE", "STR_RESULT", "STR_ABOUT", "STR_ENTER_NAME", "STR_CNTRLS",
                              "STR_EXIT", "STR_SOUND_T", "STR_NEWGAME_T", "STR_WAP_T", "STR_RESTART_T"})
        if (t.contains(key)) fitsIn(key, t.at(key), titleWidth, "title plate");
      for (const char* key : {"STR_OK", "STR_BACK", "STR_EXIT", "STR_YES", "STR_NO", "STR_CANCEL", "STR_DELETE"})
        if (t.contains(key)) fitsIn(key, t.at(key), softWidth, "soft key");
      // A missing key measures 0, so when STR_DEFAULT is missing any non-empty STR_OK or
      // STR_CANCEL is reported.
      for (const char* key : {"STR_OK", "STR_CANCEL"})
        if (width(key) > width("STR_DEFAULT"))
          report_.fail(language.entry, key, "wider than STR_DEFAULT, whose box the key screen's cursor uses");
      // Only single words of the task texts are checked against the level box's width.
      for (const char* key : {"STR_TASK_0", "STR_TASK_1"})
        if (t.contains(key))
          for (const auto& word : splitList(t.at(key), ' ')) fitsIn(key, word, cls.levelInfoWidth, "level box");
    }
  }

  // The frame's decoration pieces where the game places them on the screen; the tiled piece 1
  // as far as its copies reach.
  std::vector<std::pair<std::string, Box>> decorations(const zelvar::ResolutionFamily& f, const art::FrameMap& frames) {
    const auto& anchors = zelvar::frameLayout(f.logicalWidth).anchors;
    std::vector<std::pair<std::string, Box>> pieces;
    // Piece i is named "info" + i and placed at anchor i. The screen's width or height is added
    // when decorationFromRight or decorationFromBottom says so.
    for (int i = 0; i < static_cast<int>(std::size(anchors)); ++i) {
      const std::string name = "info" + std::to_string(i);
      if (!frames.contains(name)) continue;
      const art::FrameRect& frame = frames.at(name);
      pieces.emplace_back(name, Box{anchors[i].x + (zelvar::decorationFromRight(i) ? f.width : 0),
                                    anchors[i].y + (zelvar::decorationFromBottom(i) ? f.height : 0), frame.w, frame.h});
    }
    // Only when every piece is present do indices 1 and 2 stand for info1 and info2. Piece 1 is
    // then widened to whole copies reaching info2's x: width 16 over a span of 50 becomes 4
    // copies, 64 px.
    if (pieces.size() == std::size(anchors) && pieces[1].second.w > 0) {
      Box& tiles = pieces[1].second;
      const int span = pieces[2].second.x - tiles.x;
      // std::max keeps at least one copy when info2 does not lie to the right of piece 1.
      tiles.w *= std::max(1, (span + tiles.w - 1) / tiles.w);
    }
    return pieces;
  }

  // What the framed pages of one screen size hold: the text area clear of the frame's
  // decoration, and the texts that must fit it.
  void checkScreen(const FontMetrics& font, const zelvar::ResolutionFamily& f, const std::string& folder) {
    const auto frames = menuFrames(folder);
    if (frames.empty()) return;
    const std::string where = folder + " at " + std::to_string(f.width) + "x" + std::to_string(f.height);
    const Box area = textArea(f);
    // A piece overlapping the text area by even one pixel is reported for this screen size.
    for (const auto& [name, box] : decorations(f, frames))
      if (box.meets(area))
        report_.fail(folder + "img/menu.pack", name, "the frame piece reaches into the text area " + where);
    const auto cls = zelvar::menuClass(f.logicalWidth);
    for (const auto& language : languages_) {
      const auto& t = language.table;
      // Each wrapped line takes the font height plus the class's line gap: 3 lines at 12 + 2 px
      // need 42 px of area height.
      for (const char* key : {"STR_SOUND", "STR_QUIT_GAME", "STR_QUIT_APP", "STR_WAP_OPEN", "STR_RESTART"})
        if (t.contains(key) && wrappedLines(font, t.at(key), area.w) * (f.fontHeight + cls.lineGap) > area.h)
          report_.fail(language.entry, key, "the wrapped prompt is taller than the text area in " + where);
      // Wraps at four fifths of the screen width with 5 px between lines, within the height less
      // 40 px. On 240x320 that is a 192 px wrap and 280 px of height.
      if (t.contains("START_MESSAGE") &&
          wrappedLines(font, t.at("START_MESSAGE"), 4 * f.width / 5) * (f.fontHeight + 5) > f.height - 40)
        report_.fail(language.entry, "START_MESSAGE", "the wrapped message is taller than the screen in " + where);
      // The About page centres its lines with at least one space on either side.
      if (t.contains("STR_ABOUT_INFO"))
        for (const auto& entry : splitList(t.at("STR_ABOUT_INFO")))
          fits(font, language, "STR_ABOUT_INFO", " " + entry + " ", area.w, "text area", where);
      // Only an STR_SUPPORT without '@' is checked, as one line padded like the About lines.
      if (t.contains("STR_SUPPORT") && t.at("STR_SUPPORT").find('@') == std::string::npos)
        fits(font, language, "STR_SUPPORT", " " + t.at("STR_SUPPORT") + " ", area.w, "text area", where);
    }
    // A 12 px font needs 9 × 16 = 144 px of text area height.
    if (9 * (f.fontHeight + 4) > area.h)
      report_.fail(folder + "font_0.png", "height", "the key screen's nine rows do not fit the text area " + where);
  }

  void checkThemesAndPictures(const std::string& folder) {
    Report ignored;
    // Without the back pack's descriptor no theme is checked here.
    if (const Bytes* back = data_.find(folder + "img/back.pack.txt")) {
      const auto frames = art::parseDescriptor(folder + "img/back.pack.txt", text(*back), ignored);
      // reported_ keeps a single report per folder and theme, even when several languages list it.
      for (const auto& language : languages_)
        if (language.table.contains("LEVELS_BG"))
          for (const auto& theme : splitList(language.table.at("LEVELS_BG")))
            if (!frames.contains(theme + "0") && reported_.insert(folder + "bg" + theme).second)
              report_.fail(language.entry, "LEVELS_BG", "theme \"" + theme + "\" has no frames in " + folder + "img/back.pack");
    }
    // The info picture counts whether it sits under the folder or at the bare name.
    const bool hasInfo = data_.find(folder + "info.png") || data_.find("info.png");
    // Only the help picture one past kLastHelpPicture needs the info picture.
    for (const auto& language : languages_)
      for (const auto& picture : helpPictures(language.help))
        if (picture == kLastHelpPicture + 1 && !hasInfo)
          report_.fail("dat/hlp_" + language.id + ".dat", "_img 29", "needs the picture \"info\" in " + folder);
  }

  void checkFamily(const zelvar::ResolutionFamily& f) {
    // The root resolution file is named after the screen size, e.g. "240x320.dat", and must hold
    // exactly "PATH=", the folder and a newline.
    const std::string entry = std::to_string(f.width) + "x" + std::to_string(f.height) + ".dat";
    const Bytes* file = data_.find(entry);
    const std::string folder = f.folder;
    if (!file || text(*file) != "PATH=" + folder + "\n")
      report_.fail(entry, "PATH", "the root resolution file must name " + folder);
    // Families may share a folder. Folder-wide checks run once, with the font cached in fonts_,
    // while checkScreen runs for every family because it depends on the screen size.
    if (checkedFolders_.insert(folder).second) {
      // The flag check only applies to folders that hold a menu pack image.
      for (const auto& language : languages_)
        if (!data_.find(folder + "lang_" + language.id + ".png") && data_.find(folder + "img/menu.pack.png"))
          report_.fail(folder + "lang_" + language.id + ".png", "flag", "every language needs its flag");
      art::Surface strip;
      const auto metrics = font(folder, f.fontHeight, strip);
      if (metrics) {
        std::u32string used;
        checkCoverage(*metrics, folder, used);
        checkFontRules(*metrics, strip.get(), used, folder + "font_0.dat", report_);
        checkWidths(*metrics, f, folder);
      }
      // Stored even when empty, so fonts_.at below always finds the folder and a broken font is
      // not read or reported again.
      fonts_.emplace(folder, metrics);
      checkThemesAndPictures(folder);
    }
    if (const auto& metrics = fonts_.at(folder)) checkScreen(*metrics, f, folder);
  }

  // Level lists have one item per name; every pack must hold that many, packs numbered from 0.
  void checkLevelCounts() {
    // Counts packs from 0 up to the first gap: with 0, 1 and 3 present this gives 2, and pack 3 is
    // reported as never found.
    int externals = 0;
    while (data_.find("dat/external_" + std::to_string(externals) + ".zl2")) ++externals;
    for (const auto& [name, bytes] : data_.entries()) {
      if (!name.starts_with(kExternalPrefix)) continue;
      const auto number = externalNumber(name);
      if (!number)
        report_.fail(name, "name", "external packs are numbered 0, 1, ... without leading zeros");
      else if (*number >= externals)
        report_.fail(name, "number", "external packs are read up to the first gap: this one is never found");
    }
    for (const auto& language : languages_) {
      const auto& t = language.table;
      if (t.contains("WORLD_NAME") && splitList(t.at("WORLD_NAME")).size() != levels::kLevelsPerPack)
        report_.fail(language.entry, "WORLD_NAME", "needs one name per level: " + std::to_string(levels::kLevelsPerPack));
      // With two external packs MENU_LTYPE needs 3 + 2 = 5 items.
      if (t.contains("MENU_LTYPE") && splitList(t.at("MENU_LTYPE")).size() != static_cast<std::size_t>(3 + externals))
        report_.fail(language.entry, "MENU_LTYPE", "needs 3 + " + std::to_string(externals) +
                                                       " items: two sets, one per external pack, back");
    }
  }

  // Lookups try the bare name first: a per-folder file must never also sit at the bare name.
  void checkBareNames() {
    // For example, with a folder "r240/", an entry "r240/img/back.pack.txt" is reported when
    // "img/back.pack.txt" also exists.
    for (const auto& folder : checkedFolders_)
      for (const auto& [name, bytes] : data_.entries())
        if (name.starts_with(folder) && data_.find(name.substr(folder.size())))
          report_.fail(name.substr(folder.size()), "entry", "also exists under " + folder + ", which it would hide");
  }

  const DataSet& data_;
  Report& report_;
  // Display names from lang.dat's LANG list.
  std::vector<std::string> names_;
  std::vector<Language> languages_;
  // Folders already checked: this keeps checkFamily's folder-wide checks to one run, and
  // checkBareNames walks these folders.
  std::set<std::string> checkedFolders_;
  std::map<std::string, std::optional<FontMetrics>> fonts_;  // per folder, once read
  // Keys of problems already reported, so a missing character or theme is reported once.
  std::set<std::string> reported_;
};

}  // namespace

// A fresh Validator per call, so no state carries from one data set to the next.
void checkAcrossStages(const DataSet& data, Report& report) { Validator(data, report).run(); }

void validate(const DataSet& data, Report& report) {
  // Both halves append to the same report, so one call gives every problem found.
  checkAcrossStages(data, report);
  art::checkKeyFringes(data, report);
}

}  // namespace datagen
