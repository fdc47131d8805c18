/*
 * Parses the three zip record kinds from a stream. Each reader pulls the fixed part into a stack
 * array and checks its signature through readFixedPart. It decodes the little-endian integers with
 * FieldReader, then reads all trailing names, extra blocks and comments in one VariableFields read
 * and hands them out in stored order. A DZipFileHeader can also be built from a central directory
 * record when its own local header cannot be used.
 */
#include "common/io/DZipRecords.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/io/ArchiveSource.h"

namespace tqm::io {

namespace {

constexpr const char16_t* kZipRecordsSource = u"..\\..\\src\\common\\io\\DZipRecords";

// Little-endian fields of a record read whole into memory, in order.
class FieldReader {
 public:
  explicit FieldReader(const int8_t* bytes) : m_bytes(reinterpret_cast<const uint8_t*>(bytes)) {}

  // The low byte is taken in its own statement because C++ leaves the evaluation order of the
  // operands of | unspecified. Bytes 0x34 then 0x12 give 0x1234.
  uint16_t u16() {
    const uint32_t low = next();
    return static_cast<uint16_t>(low | next() << 8);
  }
  uint32_t u32() {
    const uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
  }

 private:
  // Each byte is read as unsigned, so a byte of 0xFF adds 255 and never sign-extends into the
  // higher bits of u16 or u32.
  uint32_t next() { return *m_bytes++; }

  const uint8_t* m_bytes;
};

void readEntryFields(FieldReader& fields, DZipEntryFields& entry) {
  entry.versionNeeded = fields.u16();
  entry.flags = fields.u16();
  entry.method = fields.u16();
  entry.time = fields.u16();
  entry.date = fields.u16();
  entry.crc32 = fields.u32();
  entry.compressedSize = fields.u32();
  entry.uncompressedSize = fields.u32();
  entry.nameLength = fields.u16();
  entry.extraLength = fields.u16();
}

// The fixed part of a record, its signature checked.
template <size_t Size>
FieldReader readFixedPart(DInputStream& source, int8_t (&bytes)[Size], uint32_t signature) {
  detail::readExactly(source, bytes, Size);
  // The reader keeps a pointer into the caller's array, so that array must outlive it. After the
  // signature check it stands on the first field past the signature.
  FieldReader fields(bytes);
  if (fields.u32() != signature)
    lang::throwException(lang::DExceptionCode::IO, kZipRecordsSource, __LINE__);
  return fields;
}

// The names, extra blocks and comments after a record's fixed part, read in one go and handed
// out in order.
class VariableFields {
 public:
  // One readExactly call fetches every variable byte, so a record cut short fails before any name
  // or comment is handed out.
  VariableFields(DInputStream& source, size_t length) : m_bytes(length) {
    detail::readExactly(source, m_bytes.data(), static_cast<int32_t>(length));
  }

  // One unit per byte up to the first zero byte, sign-extended like every narrow text.
  DPtr<DString> text(uint16_t length) {
    const std::string narrow(reinterpret_cast<const char*>(take(length)), length);
    return new DString(narrow.c_str());
  }
  // Null when empty.
  DPtr<DbyteArray> block(uint16_t length) {
    if (length == 0) return nullptr;
    DPtr<DbyteArray> bytes = new DbyteArray(length);
    std::memcpy(bytes->data, take(length), length);
    return bytes;
  }

 private:
  // Each call hands out the next slice. The lengths the readers ask for add up to the length read
  // in the constructor.
  const int8_t* take(uint16_t length) {
    const int8_t* start = m_bytes.data() + m_next;
    m_next += length;
    return start;
  }

  std::vector<int8_t> m_bytes;
  size_t m_next = 0;
};

}  // namespace

DPtr<DZipEndOfCentralDirectoryHeader> DZipEndOfCentralDirectoryHeader::read(
    DInputStream& source, uint64_t recordOffset) {
  int8_t bytes[22];
  FieldReader fields = readFixedPart(source, bytes, kSignature);
  DPtr<DZipEndOfCentralDirectoryHeader> record = new DZipEndOfCentralDirectoryHeader();
  record->signature = kSignature;
  record->thisDisk = fields.u16();
  record->centralDirectoryDisk = fields.u16();
  record->recordsOnThisDisk = fields.u16();
  record->totalRecords = fields.u16();
  record->centralDirectorySize = fields.u32();
  record->centralDirectoryOffset = fields.u32();
  record->commentLength = fields.u16();
  // The comment follows the 22 fixed bytes directly, so its length alone sizes the variable read.
  record->comment = VariableFields(source, record->commentLength).text(record->commentLength);
  record->recordOffset = recordOffset;
  return record;
}

DPtr<DZipCentralDirectoryHeader> DZipCentralDirectoryHeader::read(DInputStream& source,
                                                                  uint64_t recordOffset) {
  int8_t bytes[46];
  FieldReader fields = readFixedPart(source, bytes, kSignature);
  DPtr<DZipCentralDirectoryHeader> header = new DZipCentralDirectoryHeader();
  header->signature = kSignature;
  header->versionMadeBy = fields.u16();
  readEntryFields(fields, *header);
  header->commentLength = fields.u16();
  header->diskNumberStart = fields.u16();
  header->internalAttributes = fields.u16();
  header->externalAttributes = fields.u32();
  header->localHeaderOffset = fields.u32();
  // recordSize() minus the 46 fixed bytes is exactly name, extra and comment, which are then taken
  // in that order. With lengths 8, 0 and 0 it reads 8 bytes.
  VariableFields variable(source, header->recordSize() - sizeof bytes);
  header->name = variable.text(header->nameLength);
  header->extra = variable.block(header->extraLength);
  header->comment = variable.text(header->commentLength);
  header->recordOffset = recordOffset;
  return header;
}

uint64_t DZipCentralDirectoryHeader::recordSize() const {
  // The largest possible record is 46 + 3 × 65,535 = 196,651 bytes.
  return 46 + uint64_t{nameLength} + extraLength + commentLength;
}

DPtr<DZipFileHeader> DZipFileHeader::read(DInputStream& source, uint64_t recordOffset) {
  int8_t bytes[30];
  FieldReader fields = readFixedPart(source, bytes, kSignature);
  DPtr<DZipFileHeader> header = new DZipFileHeader();
  header->signature = kSignature;
  header->recordOffset = recordOffset;
  readEntryFields(fields, *header);
  // A local header has no comment, only a name and an extra block.
  VariableFields variable(source, size_t{header->nameLength} + header->extraLength);
  header->name = variable.text(header->nameLength);
  header->extra = variable.block(header->extraLength);
  // Data starts after the 30 fixed bytes and the local name and extra, whose lengths may differ
  // from the central record's. A header at 100 with a name of 10 and an extra of 4 puts the data
  // at 144.
  header->dataOffset = recordOffset + sizeof bytes + header->nameLength + header->extraLength;
  return header;
}

DPtr<DZipFileHeader> DZipFileHeader::describedBy(const DZipCentralDirectoryHeader& central) {
  DPtr<DZipFileHeader> header = new DZipFileHeader();
  header->signature = kSignature;
  header->recordOffset = central.localHeaderOffset;
  // Assigning through the base reference copies only the shared DZipEntryFields part, so extra
  // stays null and dataOffset stays 0.
  static_cast<DZipEntryFields&>(*header) = central;
  header->name = central.name;
  return header;
}

bool DZipFileHeader::hasZip64Sizes() const {
  // Either size alone at its maximum is enough.
  return compressedSize == 0xFFFFFFFF || uncompressedSize == 0xFFFFFFFF;
}

}  // namespace tqm::io
