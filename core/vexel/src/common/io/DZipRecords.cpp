#include "common/io/DZipRecords.h"

#include <cstring>
#include <string>

#include "common/io/ArchiveSource.h"

namespace tqm::io {

namespace {

constexpr const char16_t* kSource = u"..\\..\\src\\common\\io\\DZipRecords";
// Some writers put this signature before a data descriptor; others do not.
constexpr uint32_t kDataDescriptorSignature = 0x08074b50;

// Little-endian fields of a record read whole into memory, in order.
class FieldReader {
 public:
  explicit FieldReader(const int8_t* bytes) : m_bytes(reinterpret_cast<const uint8_t*>(bytes)) {}

  uint16_t u16() {
    const uint32_t low = next();
    return static_cast<uint16_t>(low | next() << 8);
  }
  uint32_t u32() {
    const uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
  }

 private:
  uint32_t next() { return *m_bytes++; }

  const uint8_t* m_bytes;
};

// The fixed part of a record, its signature checked.
template <size_t Size>
FieldReader readFixedPart(DInputStream& source, int8_t (&bytes)[Size], uint32_t signature) {
  detail::readExactly(source, bytes, Size);
  FieldReader fields(bytes);
  if (fields.u32() != signature) lang::throwException(lang::DExceptionCode::IO, kSource, __LINE__);
  return fields;
}

DPtr<DbyteArray> readBlock(DInputStream& source, uint16_t length) {
  if (length == 0) return nullptr;
  DPtr<DbyteArray> block = new DbyteArray(length);
  detail::readExactly(source, block->data, length);
  return block;
}

// One unit per byte up to the first zero byte, sign-extended like every narrow text.
DPtr<DString> readText(DInputStream& source, uint16_t length) {
  DPtr<DbyteArray> block = readBlock(source, length);
  if (!block) return u"";
  std::string text(reinterpret_cast<const char*>(block->data), length);
  return new DString(text.c_str());
}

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
  record->comment = readText(source, record->commentLength);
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
  header->versionNeeded = fields.u16();
  header->flags = fields.u16();
  header->method = fields.u16();
  header->time = fields.u16();
  header->date = fields.u16();
  header->crc32 = fields.u32();
  header->compressedSize = fields.u32();
  header->uncompressedSize = fields.u32();
  header->nameLength = fields.u16();
  header->extraLength = fields.u16();
  header->commentLength = fields.u16();
  header->diskNumberStart = fields.u16();
  header->internalAttributes = fields.u16();
  header->externalAttributes = fields.u32();
  header->localHeaderOffset = fields.u32();
  header->name = readText(source, header->nameLength);
  header->extra = readBlock(source, header->extraLength);
  header->comment = readText(source, header->commentLength);
  header->recordOffset = recordOffset;
  return header;
}

uint64_t DZipCentralDirectoryHeader::recordSize() const {
  return 46 + uint64_t{nameLength} + extraLength + commentLength;
}

DPtr<DZipFileHeader> DZipFileHeader::read(DInputStream& source, uint64_t recordOffset) {
  int8_t bytes[30];
  FieldReader fields = readFixedPart(source, bytes, kSignature);
  DPtr<DZipFileHeader> header = new DZipFileHeader();
  header->signature = kSignature;
  header->recordOffset = recordOffset;
  header->versionNeeded = fields.u16();
  header->flags = fields.u16();
  header->method = fields.u16();
  header->time = fields.u16();
  header->date = fields.u16();
  header->crc32 = fields.u32();
  header->compressedSize = fields.u32();
  header->uncompressedSize = fields.u32();
  header->nameLength = fields.u16();
  header->extraLength = fields.u16();
  header->name = readText(source, header->nameLength);
  header->extra = readBlock(source, header->extraLength);
  header->dataOffset = recordOffset + sizeof bytes + header->nameLength + header->extraLength;
  return header;
}

void DZipFileHeader::readDataDescriptor(DInputStream& source) {
  int8_t bytes[12];
  detail::readExactly(source, bytes, 4);
  if (FieldReader(bytes).u32() == kDataDescriptorSignature)
    detail::readExactly(source, bytes, 12);
  else
    detail::readExactly(source, bytes + 4, 8);
  FieldReader fields(bytes);
  crc32 = fields.u32();
  compressedSize = fields.u32();
  uncompressedSize = fields.u32();
}

}  // namespace tqm::io
