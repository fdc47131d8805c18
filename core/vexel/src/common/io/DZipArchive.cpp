#include "common/io/DZipArchive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "common/io/ArchiveLimits.h"
#include "common/io/ArchiveSource.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/io/ZipInflate.h"

namespace tqm::io {

using lang::DExceptionBase;
using util::DHashtable;
namespace Code = lang::DExceptionCode;

namespace {

constexpr const char16_t* kZipArchiveSource = u"..\\..\\src\\common\\io\\DZipArchive";
// The end record (22 bytes) and the longest comment it can carry, less one byte.
constexpr int64_t kEndRecordWindow = 65556;
constexpr int32_t kEndRecordScanMargin = 20;
// Deflate cannot give more than 1,032 bytes per byte of input (258 per two 1-bit codes).
constexpr int64_t kMaxDeflateRatio = 1032;

[[noreturn]] void fail(int32_t line) { lang::throwException(Code::IO, kZipArchiveSource, line); }

}  // namespace

void DZipArchive::load(DPtr<DInputStream> source, DPtr<DString>) {
  if (!source) lang::throwException(Code::NullPointer, kZipArchiveSource, __LINE__);
  m_source = std::move(source);
  try {
    readDirectory();
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any) || e.code == Code::IO) throw;
    fail(__LINE__);
  }
}

int64_t DZipArchive::findEndRecord() {
  m_source->reset();
  m_sourceSize = m_source->available();
  if (m_sourceSize < kEndRecordScanMargin) fail(__LINE__);
  const auto window = static_cast<int32_t>(std::min(m_sourceSize, kEndRecordWindow));
  detail::seekTo(*m_source, m_sourceSize - window);
  std::vector<int8_t> tail(window);
  detail::readExactly(*m_source, tail.data(), window);
  static constexpr int8_t kSignature[] = {0x50, 0x4B, 0x05, 0x06};
  for (int32_t i = window - kEndRecordScanMargin; i >= 0; --i)
    if (std::memcmp(tail.data() + i, kSignature, sizeof kSignature) == 0)
      return m_sourceSize - window + i;
  fail(__LINE__);
}

void DZipArchive::readDirectory() {
  const int64_t endOffset = findEndRecord();
  detail::seekTo(*m_source, endOffset);
  DPtr<DZipEndOfCentralDirectoryHeader> end =
      DZipEndOfCentralDirectoryHeader::read(*m_source, endOffset);
  if (end->thisDisk != 0 || end->centralDirectoryDisk != end->thisDisk) fail(__LINE__);

  // The directory lies between its offset and the end record: read in one block, it costs one
  // read instead of several per record.
  uint64_t offset = end->centralDirectoryOffset;
  if (static_cast<int64_t>(offset) > endOffset) fail(__LINE__);
  DPtr<DbyteArray> block = new DbyteArray(static_cast<int32_t>(endOffset - offset));
  detail::seekTo(*m_source, static_cast<int64_t>(offset));
  detail::readExactly(*m_source, block->data, block->length);
  DPtr<DByteArrayInputStream> records = new DByteArrayInputStream(block);
  DPtr<DHashtable> directory = new DHashtable(11, 75);
  for (int32_t i = 0; i < end->recordsOnThisDisk; ++i) {
    DPtr<DZipCentralDirectoryHeader> header = DZipCentralDirectoryHeader::read(*records, offset);
    offset += header->recordSize();
    directory->put(header->name, header);
  }
  // The records counted fill the directory exactly: a count too small would hide the entries
  // after it. Zip64 markers in the end record (0xFFFF records, 0xFFFFFFFF bytes) leave the true
  // values to records this reader does not read: unless the markers are the values, such an
  // archive fails here too rather than list a part of it.
  if (offset - end->centralDirectoryOffset != end->centralDirectorySize) fail(__LINE__);

  DPtr<DHashtable> entries = new DHashtable(11, 75);
  DPtr<DHashtable> tooLarge = new DHashtable(11, 75);
  DPtr<DHashtable> damaged = new DHashtable(11, 75);
  detail::DeclaredSizes sizes;
  for (int32_t i = 0; i < directory->size(); ++i) {
    const auto& central = *static_cast<DZipCentralDirectoryHeader*>(directory->valueAt(i));
    DPtr<DZipFileHeader> local = readLocalHeader(central);
    if (!local) {
      local = DZipFileHeader::describedBy(central);
      damaged->put(central.name, local);
    } else if ((local->flags & DZipFileHeader::kDataDescriptorFlag) || local->hasZip64Sizes()) {
      // Writers that stream learn the sizes only after the data: the local header then holds
      // zeros (with a data descriptor after the data) or Zip64 markers, and the central
      // directory the true values.
      local->crc32 = central.crc32;
      local->compressedSize = central.compressedSize;
      local->uncompressedSize = central.uncompressedSize;
    }
    entries->put(central.name, local);
    if (!damaged->get(central.name) && (!backed(*local) || !sizes.admit(local->uncompressedSize)))
      tooLarge->put(central.name, local);
  }
  m_entries = entries;
  m_tooLarge = tooLarge;
  m_damaged = damaged;
}

// Null when the header cannot be read where the record says, or is another entry's.
DPtr<DZipFileHeader> DZipArchive::readLocalHeader(const DZipCentralDirectoryHeader& central) {
  try {
    detail::seekTo(*m_source, central.localHeaderOffset);
    DPtr<DZipFileHeader> local = DZipFileHeader::read(*m_source, central.localHeaderOffset);
    if (local->name->equals(central.name)) return local;
  } catch (const DExceptionBase& e) {
    if (!e.matches(Code::Any)) throw;
  }
  return nullptr;
}

// Whether the archive's bytes can hold the entry's data: a stored entry needs all its bytes, a
// deflated one its compressed bytes and no more output than they can give.
bool DZipArchive::backed(const DZipFileHeader& header) const {
  const int64_t left = m_sourceSize - static_cast<int64_t>(header.dataOffset);
  if (header.method == 0) return header.uncompressedSize <= left;
  if (header.method == 8)
    return header.compressedSize <= left &&
           header.uncompressedSize <= header.compressedSize * kMaxDeflateRatio;
  return true;  // refused when opened
}

DZipFileHeader* DZipArchive::find(const DPtr<DString>& name) const {
  DPtr<DString> key = name->replace(u'\\', u'/');
  if (key->length() > 0 && key->charAt(0) == u'/') key = key->substring(1);
  return static_cast<DZipFileHeader*>(m_entries->get(key));
}

bool DZipArchive::exists(DPtr<DString> name) { return find(name) != nullptr; }

int32_t DZipArchive::getEntrySize(DPtr<DString> name) {
  const DZipFileHeader* header = find(name);
  return header ? reportedSize(header->uncompressedSize) : -1;
}

DPtr<DInputStream> DZipArchive::openEntry(DPtr<DString> name) {
  const DZipFileHeader* header = find(name);
  if (!header) fail(__LINE__);
  if (m_damaged->get(header->name)) fail(__LINE__);
  if (m_tooLarge->get(header->name)) refuseTooLarge(header->name);
  return new DByteArrayInputStream(readEntry(*header));
}

// The entry's sizes were found backed and within the limits at load. Bytes changed inside the
// data can still give the right size: only the CRC-32 tells.
DPtr<DbyteArray> DZipArchive::readEntry(const DZipFileHeader& header) {
  if (header.method != 0 && header.method != 8) fail(__LINE__);
  const auto size = static_cast<int32_t>(header.uncompressedSize);
  detail::seekTo(*m_source, static_cast<int64_t>(header.dataOffset));
  DPtr<DbyteArray> bytes;
  if (header.method == 0) {
    bytes = new DbyteArray(size);
    detail::readExactly(*m_source, bytes->data, size);
  } else {
    bytes = detail::inflateRaw(*m_source, header.compressedSize, size);
  }
  const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(bytes->data), bytes->length);
  if (crc != header.crc32) fail(__LINE__);
  return bytes;
}

DPtr<util::DVector> DZipArchive::entryNames() {
  DPtr<util::DVector> names = new util::DVector();
  for (int32_t i = 0; i < m_entries->size(); ++i) names->addElement(m_entries->keyAt(i));
  return names;
}

}  // namespace tqm::io
