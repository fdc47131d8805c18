/*
 * Parses the art sources' text into named sections of key=value strings and reads typed values
 * from them. Every malformed line or value is recorded in the report and replaced by a default, so
 * the build goes on and collects all problems in one run.
 */
#include "art/ArtSource.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace datagen::art {

namespace {

// True only when the whole string is a number in the given base: "12px" fails because from_chars
// stops before "px".
bool parseInt(const std::string& s, int base, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

const std::string* ArtSection::find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // A missing key is reported here, so the typed getters below only report malformed values.
    fail(key, "missing");
    return nullptr;
  }
  return &it->second;
}

void ArtSection::fail(const std::string& key, const std::string& rule) const {
  report_->fail(file_, name_ + "." + key, rule);
}

int ArtSection::number(const std::string& key) const {
  const std::string* v = find(key);
  // 1 is returned both for a missing key and for a bad value such as "0" or "-3".
  int n = 1;
  if (v && (!parseInt(*v, 10, n) || n <= 0)) {
    fail(key, "not a positive number: " + *v);
    n = 1;
  }
  return n;
}

Size ArtSection::size(const std::string& key) const {
  const std::string* v = find(key);
  if (!v) return {1, 1};
  auto x = v->find('x');
  Size s;
  // "32x16" splits at the first 'x' into 32 and 16; "32x", "x16" or a zero side fails and gives
  // 1x1.
  if (x == std::string::npos || !parseInt(v->substr(0, x), 10, s.w) ||
      !parseInt(v->substr(x + 1), 10, s.h) || s.w <= 0 || s.h <= 0) {
    fail(key, "not a size WxH: " + *v);
    return {1, 1};
  }
  return s;
}

Rgb ArtSection::colour(const std::string& key) const {
  const std::string* v = find(key);
  int hex = 0;
  // Only "0x" followed by six hex digits is accepted, e.g. "0x1a2b3c"; anything else is reported
  // and gives the fallback colour.
  if (v && (v->size() != 8 || v->compare(0, 2, "0x") != 0 || !parseInt(v->substr(2), 16, hex))) {
    fail(key, "not a colour 0xRRGGBB: " + *v);
    hex = 0x808080;
  }
  return rgb(static_cast<std::uint32_t>(hex));
}

ArtSections parseArtSource(const std::string& file, const std::string& text, Report& report) {
  ArtSections sections;
  ArtSection* current = nullptr;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Strips a trailing CR so CRLF files parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string name = line.substr(1, line.size() - 2);
      // try_emplace keeps an existing section, so a repeated [name] header adds keys to the first
      // one.
      current = &sections.try_emplace(name, file, name, &report).first->second;
      continue;
    }
    // Splits at the first '=', so a value may itself contain '='.
    auto eq = line.find('=');
    // Key lines before any section header have nowhere to go and are reported with their 1-based
    // line number.
    if (!current || eq == std::string::npos) {
      report.fail(file, "line " + std::to_string(number), "expected [section] or key=value");
      continue;
    }
    current->set(line.substr(0, eq), line.substr(eq + 1));
  }
  return sections;
}

ArtSections readArtSource(const std::filesystem::path& path, Report& report) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report.fail(path.string(), "file", "cannot be read");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseArtSource(path.string(), text.str(), report);
}

}  // namespace datagen::art
