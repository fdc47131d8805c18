#pragma once
// Zip archives made in memory for tests, with control over what readers disagree on: methods,
// data descriptors with or without their signature, comments, and deflate streams flushed in
// unusual ways.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Raw deflate data (no zlib header) of `data`. With `flushFirst` the data is sync-flushed and
// the stream finished by an empty final block, so its end lies past the last byte of output.
inline std::string rawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION,
                              bool flushFirst = false) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (flushFirst) deflate(&stream, Z_SYNC_FLUSH);
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct ZipEntry {
  std::string name;
  std::string data;         // the entry's content
  uint16_t method = 8;      // 8: `data` is deflated; any other: written as `stored`
  std::string stored = {};  // for methods other than 0 and 8: the bytes written
  bool dataDescriptor = false;
  bool descriptorSignature = true;
  bool flushFirst = false;  // see rawDeflate
  int level = Z_DEFAULT_COMPRESSION;
  bool wrongCrc = false;  // both records give a CRC-32 that the content does not have
};

class ZipBuilder {
 public:
  ZipBuilder& add(ZipEntry entry) {
    m_entries.push_back(std::move(entry));
    return *this;
  }
  ZipBuilder& comment(std::string text) {
    m_comment = std::move(text);
    return *this;
  }

  std::string build() const {
    std::string out;
    std::string directory;
    for (const ZipEntry& e : m_entries) {
      const std::string body = e.method == 8   ? rawDeflate(e.data, e.level, e.flushFirst)
                                : e.method == 0 ? e.data
                                                : e.stored;
      const uint32_t crc = static_cast<uint32_t>(crc32(
          0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))) ^
                           (e.wrongCrc ? 1u : 0u);
      const auto offset = static_cast<uint32_t>(out.size());
      const uint16_t flags = e.dataDescriptor ? 0x0008 : 0;
      const bool sizesInHeader = !e.dataDescriptor;

      put32(out, 0x04034b50);
      put16(out, 20);
      put16(out, flags);
      put16(out, e.method);
      put32(out, 0);  // time and date
      put32(out, sizesInHeader ? crc : 0);
      put32(out, sizesInHeader ? static_cast<uint32_t>(body.size()) : 0);
      put32(out, sizesInHeader ? static_cast<uint32_t>(e.data.size()) : 0);
      put16(out, static_cast<uint16_t>(e.name.size()));
      put16(out, 0);
      out += e.name;
      out += body;
      if (e.dataDescriptor) {
        if (e.descriptorSignature) put32(out, 0x08074b50);
        put32(out, crc);
        put32(out, static_cast<uint32_t>(body.size()));
        put32(out, static_cast<uint32_t>(e.data.size()));
      }

      put32(directory, 0x02014b50);
      put16(directory, 20);
      put16(directory, 20);
      put16(directory, flags);
      put16(directory, e.method);
      put32(directory, 0);
      put32(directory, crc);
      put32(directory, static_cast<uint32_t>(body.size()));
      put32(directory, static_cast<uint32_t>(e.data.size()));
      put16(directory, static_cast<uint16_t>(e.name.size()));
      put16(directory, 0);  // extra
      put16(directory, 0);  // comment
      put16(directory, 0);  // disk
      put16(directory, 0);  // internal attributes
      put32(directory, 0);  // external attributes
      put32(directory, offset);
      directory += e.name;
    }
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint16_t>(m_entries.size()));
    put16(out, static_cast<uint16_t>(m_entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, static_cast<uint16_t>(m_comment.size()));
    out += m_comment;
    return out;
  }

 private:
  static void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value);
    out += static_cast<char>(value >> 8);
  }
  static void put32(std::string& out, uint32_t value) {
    put16(out, value);
    put16(out, value >> 16);
  }

  std::vector<ZipEntry> m_entries;
  std::string m_comment;
};

// Where entry `name`'s local header and central directory record start in `zip`; npos for one
// that is not there.
struct ZipRecords {
  size_t local = std::string::npos;
  size_t central = std::string::npos;
};

inline ZipRecords recordsOf(const std::string& zip, const std::string& name) {
  ZipRecords records;
  for (size_t at = 0; (at = zip.find(name, at)) != std::string::npos; at += name.size()) {
    auto startsAt = [&](size_t nameAt, const char* signature) {
      return at >= nameAt && zip.compare(at - nameAt, 4, signature, 4) == 0;
    };
    if (startsAt(30, "PK\x03\x04")) records.local = at - 30;
    if (startsAt(46, "PK\x01\x02")) records.central = at - 46;
  }
  return records;
}

// Writes the little-endian `value` of `bytes` bytes at `at`.
inline void putField(std::string& zip, size_t at, uint32_t value, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) zip[at + i] = static_cast<char>(value >> (8 * i));
}

// `zip` with the uncompressed size of entry `name` set to `size` in its local and central headers:
// an entry that claims what its data cannot give.
inline std::string withClaimedSize(std::string zip, const std::string& name, uint32_t size) {
  const ZipRecords records = recordsOf(zip, name);
  putField(zip, records.local + 22, size);
  putField(zip, records.central + 24, size);
  return zip;
}

// `zip` with both entry counts of its end record set to `count`.
inline std::string withEntriesCounted(std::string zip, uint16_t count) {
  const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  putField(zip, end + 8, count, 2);
  putField(zip, end + 10, count, 2);
  return zip;
}

// `zip` with a CRC-32 for entry `name` that its content does not have: an entry the reader
// refuses.
inline std::string withWrongCrc(std::string zip, const std::string& name) {
  const ZipRecords records = recordsOf(zip, name);
  for (size_t field : {records.local + 14, records.central + 16}) zip[field] ^= 1;
  return zip;
}
