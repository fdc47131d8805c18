#pragma once
// The records of a zip file as they are read: the end of central directory record, the central
// directory headers and the local file headers. Integers are unsigned and little-endian in the
// file; names and comments become strings one sign-extended unit per byte, up to the first zero
// byte. Each reader expects the source positioned at the record's signature and throws
// DIOException for a wrong signature or a record cut short.
#include <cstdint>

#include "common/io/DInputStream.h"

namespace tqm::io {

class DZipEndOfCentralDirectoryHeader : public DObject {
 public:
  static constexpr uint32_t kSignature = 0x06054b50;
  static DPtr<DZipEndOfCentralDirectoryHeader> read(DInputStream& source, uint64_t recordOffset);

  uint32_t signature = 0;
  uint16_t thisDisk = 0;
  uint16_t centralDirectoryDisk = 0;
  uint16_t recordsOnThisDisk = 0;
  uint16_t totalRecords = 0;
  uint32_t centralDirectorySize = 0;
  uint32_t centralDirectoryOffset = 0;
  uint16_t commentLength = 0;
  DPtr<DString> comment;
  uint64_t recordOffset = 0;
};

// The fields that local and central headers share, in the order both store them.
struct DZipEntryFields {
  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t nameLength = 0;
  uint16_t extraLength = 0;
};

class DZipCentralDirectoryHeader : public DObject, public DZipEntryFields {
 public:
  static constexpr uint32_t kSignature = 0x02014b50;
  static DPtr<DZipCentralDirectoryHeader> read(DInputStream& source, uint64_t recordOffset);
  // Bytes from this record's signature to the next one's.
  uint64_t recordSize() const;

  uint32_t signature = 0;
  uint16_t versionMadeBy = 0;
  uint16_t commentLength = 0;
  uint16_t diskNumberStart = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint32_t localHeaderOffset = 0;
  DPtr<DString> name;
  DPtr<DbyteArray> extra;  // null when empty
  DPtr<DString> comment;
  uint64_t recordOffset = 0;
};

class DZipFileHeader : public DObject, public DZipEntryFields {
 public:
  static constexpr uint32_t kSignature = 0x04034b50;
  // Flag bit 3: the sizes and CRC-32 follow the data, in a data descriptor.
  static constexpr uint16_t kDataDescriptorFlag = 0x0008;
  static DPtr<DZipFileHeader> read(DInputStream& source, uint64_t recordOffset);
  // The header as the central directory record describes it, for an entry whose own header
  // cannot be read: its fields and name, no data offset.
  static DPtr<DZipFileHeader> describedBy(const DZipCentralDirectoryHeader& central);
  // Whether the sizes are the markers that send a reader to the Zip64 extra field.
  bool hasZip64Sizes() const;

  uint32_t signature = 0;
  uint64_t recordOffset = 0;
  DPtr<DString> name;
  DPtr<DbyteArray> extra;  // null when empty
  uint64_t dataOffset = 0;
};

}  // namespace tqm::io
