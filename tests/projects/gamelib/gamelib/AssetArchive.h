#pragma once
// A game data archive made in memory for the asset tests and mounted as the current archive in
// a temporary program folder, with the graphics runtime set up and the library's statics for
// resources, languages and fonts as a fresh start has them.
#include <zlib.h>

#include <cstdint>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/io/D7zipInputStream.h"
#include "gamelib/GameLib.h"
#include "gamelib/ImageFont.h"
#include "gamelib/LangInfo.h"
#include "gamelib/StringManager.h"
#include "support/GraphicsScope.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"

struct PngLayout {
  bool interlaced = false;
  // The image data in chunks of at most this many bytes: a decoder reads a chunk at a time.
  size_t chunkBytes = SIZE_MAX;
};

// A PNG of 8-bit RGBA pixels (0xAARRGGBB, row by row).
inline std::string pngOf(int width, int height, const std::vector<uint32_t>& argb,
                         PngLayout layout = {}) {
  auto put32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
  };
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    put32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00", 3);
  header += static_cast<char>(0);
  header += static_cast<char>(layout.interlaced ? 1 : 0);
  // Adam7's passes: first column and row, column and row steps; one pass for a plain image.
  struct Pass {
    int x, y, dx, dy;
  };
  std::vector<Pass> passes{{0, 0, 1, 1}};
  if (layout.interlaced)
    passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string rows;
  for (const Pass& pass : passes) {
    if (pass.x >= width) continue;
    for (int y = pass.y; y < height; y += pass.dy) {
      rows += '\0';
      for (int x = pass.x; x < width; x += pass.dx) {
        const uint32_t p = argb[static_cast<size_t>(y * width + x)];
        rows += static_cast<char>(p >> 16 & 0xFF);
        rows += static_cast<char>(p >> 8 & 0xFF);
        rows += static_cast<char>(p & 0xFF);
        rows += static_cast<char>(p >> 24 & 0xFF);
      }
    }
  }
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  for (size_t at = 0; at < packed.size(); at += layout.chunkBytes)
    chunk(png, "IDAT", packed.substr(at, layout.chunkBytes));
  chunk(png, "IEND", "");
  return png;
}

// One colour all over.
inline std::string plainPng(int width, int height, uint32_t argb) {
  return pngOf(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
}

// A string record: the 16-bit big-endian byte count, then the bytes (ASCII or UTF-8).
inline std::string utfRecord(const std::string& text) {
  return std::string{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)} +
         text;
}

// Lines as a table read in mode 1 stores them: one string record each.
inline std::string utfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += utfRecord(line);
  return out;
}

class AssetArchive {
 public:
  AssetArchive() { resetStatics(); }
  ~AssetArchive() {
    if (m_mounted) tqm::io::D7zipInputStream::closeArchive();
    resetStatics();
  }
  AssetArchive(const AssetArchive&) = delete;
  AssetArchive& operator=(const AssetArchive&) = delete;

  AssetArchive& add(const std::string& name, const std::string& bytes) {
    m_entries[name] = bytes;
    return *this;
  }
  // The entry, once added, claims `size` bytes whatever it holds.
  AssetArchive& claim(const std::string& name, uint32_t size) {
    m_claims[name] = size;
    return *this;
  }
  // An entry whose CRC the archive refuses.
  AssetArchive& addUnreadable(const std::string& name, const std::string& bytes) {
    m_unreadable.insert(name);
    return add(name, bytes);
  }
  // Writes the entries as "game.dat" and mounts it; `searchPath` becomes the prefixes.
  void mount(const std::vector<std::u16string>& searchPath = {}) {
    ZipBuilder zip;
    for (const auto& [name, bytes] : m_entries)
      zip.add({.name = name, .data = bytes, .wrongCrc = m_unreadable.count(name) > 0});
    std::string data = zip.build();
    for (const auto& [name, size] : m_claims) data = withClaimedSize(data, name, size);
    m_folder.writeFile("game.dat", data);
    tqm::io::D7zipInputStream::openArchive(u"game.dat", u"");
    m_mounted = true;
    auto prefixes =
        tqm::lang::DPtr(new tqm::lang::DObjectArrayOf<tqm::lang::DString>(
            static_cast<int32_t>(searchPath.size())));
    for (size_t i = 0; i < searchPath.size(); ++i)
      prefixes[static_cast<int32_t>(i)] = tqm::lang::DPtr<tqm::lang::DString>(searchPath[i].c_str());
    tqm::gamelib::GameLib::s_searchPath = prefixes;
  }

  const TempProgramFolder& folder() const { return m_folder; }

 private:
  static void resetStatics() {
    using namespace tqm::gamelib;
    GameLib::s_searchPath = nullptr;
    LangInfo::release();
    StringManager::s_separator = u'=';
    ImageFont::s_images = nullptr;
    ImageFont::s_charsets = nullptr;
    ImageFont::s_glyphOffsets = nullptr;
    ImageFont::s_glyphWidths = nullptr;
    ImageFont::s_fontCount = 0;
    ImageFont::s_letterSpacing = 0;
    ImageFont::s_useSystemFont = false;
  }

  GraphicsScope m_graphics;
  TempProgramFolder m_folder;
  std::map<std::string, std::string> m_entries;
  std::map<std::string, uint32_t> m_claims;
  std::set<std::string> m_unreadable;
  bool m_mounted = false;
};
