/*
 * Indexes a 7z archive's file entries at load and decodes one entry when asked. load walks every
 * header through SevenZipReader and records, for each file, its ordinal among all headers, its
 * declared size, its stored name and whether DeclaredSizes refused it, filing its index under the
 * low 8 bits of nameHash. find turns a requested name into the stored form and searches only that
 * bucket. openEntry starts a new walk from the first header and skips up to the stored ordinal
 * before decoding.
 */
#include "common/io/D7zipArchive.h"

#include "common/io/ArchiveLimits.h"
#include "common/io/D7zipInputStream.h"
#include "common/io/SevenZipReader.h"

namespace tqm::io {

using detail::SevenZipReader;
namespace Code = lang::DExceptionCode;

namespace {

constexpr const char16_t* kD7zipArchiveSource = u"..\\..\\src\\common\\io\\D7zipArchive";
constexpr size_t kMaxNameBytes = 255;

uint32_t nameHash(std::string_view name) {
  uint32_t hash = 0;
  // Each byte is added sign-extended and the sum wraps modulo 2^32; for example "ab" hashes to
  // 97*31+98 = 3105.
  for (char c : name) hash = hash * 31 + static_cast<uint32_t>(static_cast<int8_t>(c));
  return hash;
}

}  // namespace

void D7zipArchive::load(DPtr<DInputStream> source, DPtr<DString>) {
  if (!source) lang::throwException(Code::NullPointer, kD7zipArchiveSource, __LINE__);
  m_source = std::move(source);
  SevenZipReader reader(m_source, m_readBuffer.data(), static_cast<int32_t>(m_readBuffer.size()));
  SevenZipReader::Entry header;
  detail::DeclaredSizes sizes;
  // The ordinal advances for directories too, so it counts the same headers as the walk in
  // openEntry.
  for (int32_t ordinal = 0; reader.next(header); ++ordinal) {
    if (header.isDirectory) continue;
    // A refused size keeps the entry listed but marked, so opening it reports it as too large
    // rather than missing.
    const bool tooLarge = !sizes.admit(header.size);
    m_buckets[nameHash(header.name) & 0xFF].push_back(static_cast<int32_t>(m_entries.size()));
    m_entries.push_back({ordinal, header.size, std::move(header.name), tooLarge});
  }
}

const D7zipArchive::Entry* D7zipArchive::find(const DPtr<DString>& name) const {
  std::string wanted;
  for (char16_t unit : name->view()) {
    // Each UTF-16 unit keeps only its low byte and a backslash becomes a slash; for example
    // u"\\a\\b" becomes "a/b".
    const char byte = unit == u'\\' ? '/' : static_cast<char>(unit);
    // Only separators before the first other byte are dropped; later doubled slashes stay and must
    // match as stored.
    if (byte == '/' && wanted.empty()) continue;
    wanted += byte;
  }
  // A name longer than 255 bytes is reported absent without hashing or scanning.
  if (wanted.size() > kMaxNameBytes) return nullptr;
  for (int32_t index : m_buckets[nameHash(wanted) & 0xFF])
    if (m_entries[index].name == wanted) return &m_entries[index];
  return nullptr;
}

bool D7zipArchive::exists(DPtr<DString> name) { return find(name) != nullptr; }

int32_t D7zipArchive::getEntrySize(DPtr<DString> name) {
  const Entry* entry = find(name);
  return entry ? reportedSize(entry->size) : -1;
}

DPtr<DInputStream> D7zipArchive::openEntry(DPtr<DString> name) {
  const Entry* entry = find(name);
  if (!entry) lang::throwException(Code::IO, kD7zipArchiveSource, __LINE__);
  if (entry->tooLarge) refuseTooLarge(new DString(entry->name.c_str()));
  detail::EntryBuffer bytes(static_cast<int32_t>(entry->size));
  // An empty entry needs no decoding and skips the header walk altogether.
  if (entry->size > 0) {
    SevenZipReader reader(m_source, m_readBuffer.data(), static_cast<int32_t>(m_readBuffer.size()));
    SevenZipReader::Entry header;
    for (int32_t ordinal = 0;; ++ordinal) {
      // Running out of headers before the stored ordinal throws IO instead of returning partial
      // data.
      if (!reader.next(header)) lang::throwException(Code::IO, kD7zipArchiveSource, __LINE__);
      if (ordinal == entry->ordinal) break;
      reader.skip();
    }
    reader.read(bytes);
  }
  // The stream keeps this archive referenced, so the archive lives at least as long as the streams
  // it hands out.
  return new D7zipInputStream(bytes.take(), this, std::move(name));
}

DPtr<util::DVector> D7zipArchive::entryNames() {
  DPtr<util::DVector> names = new util::DVector();
  for (const Entry& entry : m_entries) names->addElement(new DString(entry.name.c_str()));
  return names;
}

}  // namespace tqm::io
