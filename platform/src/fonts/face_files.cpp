/*
 * Maps a face name and style to an installed TrueType file. Families come from a fixed table, and
 * names not in it resolve as the system face. resolve tries the style's own file, then files from
 * which the style can be synthesized, then the family's fall-back family. findFaceFile memoizes
 * each (name, bold, italic) result, and a face pinned through setPinnedFace replaces whatever name
 * is asked for.
 */
#include "face_files.h"

#include <array>
#include <filesystem>
#include <map>
#include <tuple>

namespace platform::fonts {

namespace {

// Files by style: plain, bold, italic, bold italic (null: none).
struct Family {
  std::u16string_view name;
  std::array<const char*, 4> files;
  std::u16string_view fallback;
};

// Must name an entry of kFamilies, because familyNamed falls back to it by calling itself.
constexpr std::u16string_view kSystemFace = u"Tahoma";

const Family kFamilies[] = {
    {u"Tahoma",
     {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf", nullptr, nullptr},
     u"DejaVu Sans"},
    {u"Courier New",
     {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf"},
     u"DejaVu Sans Mono"},
    {u"DejaVu Sans",
     {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"},
     u""},
    {u"DejaVu Sans Mono",
     {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf"},
     u""},
};

// A function-local static, built on first use; empty means no face is pinned.
std::u16string& pinnedFace() {
  static std::u16string face;
  return face;
}

const Family& familyNamed(std::u16string_view name) {
  for (const Family& family : kFamilies)
    if (family.name == name) return family;
  return familyNamed(kSystemFace);
}

bool installed(const char* path) {
  std::error_code ignored;
  // Null entries (styles without a file) count as not installed; the error_code overload keeps
  // is_regular_file from throwing.
  return path && std::filesystem::is_regular_file(path, ignored);
}

FaceFile resolve(const Family& family, bool bold, bool italic) {
  // The style's own file first, then the files it can be made from.
  struct Choice {
    int file;
    bool addBold;
    bool addItalic;
  };
  // Index into Family::files: 0 plain, 1 bold, 2 italic, 3 bold italic.
  const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
  // Example: bold italic (3) tries file 3 as is, then the bold file 1 with italic added, then the
  // plain file 0 with both added. For plain text all three choices are file 0 with nothing added.
  const Choice choices[] = {{style, false, false},
                            {style & 1, false, italic},
                            {0, bold, italic}};
  for (const Choice& choice : choices) {
    const char* path = family.files[choice.file];
    if (installed(path)) return {path, choice.addBold, choice.addItalic};
  }
  // The DejaVu entries have empty fall-backs, so the chain ends; the result is then a FaceFile
  // with an empty path.
  if (family.fallback.empty()) return {};
  return resolve(familyNamed(family.fallback), bold, italic);
}

}  // namespace

FaceFile findFaceFile(std::u16string_view faceName, bool bold, bool italic) {
  // Installed files do not come and go while the program runs.
  static std::map<std::tuple<std::u16string, bool, bool>, FaceFile> found;
  // The cache key uses the resolved name, so while a face is pinned every request shares that
  // face's entries.
  std::u16string name(pinnedFace().empty() ? faceName : pinnedFace());
  auto key = std::make_tuple(name, bold, italic);
  auto known = found.find(key);
  if (known != found.end()) return known->second;
  // Failed lookups (empty path) are cached as well, so they are not retried.
  return found[key] = resolve(familyNamed(name), bold, italic);
}

void setPinnedFace(std::u16string faceName) { pinnedFace() = std::move(faceName); }

}  // namespace platform::fonts
