/*
 * Reads and writes a record store's file image through data streams, over the file when reading
 * and over a byte buffer when writing. Any inconsistency in the image is raised as an IO
 * exception, which the store's open catches.
 */
#include "common/microedition/rms/RecordImage.h"

#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"

namespace tqm::rms::detail {

using io::DByteArrayOutputStream;
using io::DDataInputStream;
using io::DDataOutputStream;
using io::DInputStream;
using lang::DbyteArray;
using lang::DPtr;
using util::DVector;

namespace {

// Throws the IO code with this file's name and the caller's line, and never returns.
[[noreturn]] void damaged(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO,
                       u"..\\..\\src\\common\\microedition\\rms\\RecordImage", line);
}

}  // namespace

DPtr<DVector> readRecords(const DPtr<DInputStream>& in) {
  DPtr<DDataInputStream> data = new DDataInputStream(in);
  DPtr<DVector> records = new DVector();
  const int32_t count = data->readInt();
  // Without this check a count of -1 would skip the loop and pass as an empty store.
  if (count < 0) damaged(__LINE__);
  for (int32_t i = 0; i < count; ++i) {
    // With a count of 1, a length of 10 and only 4 bytes left, this throws before allocating.
    const int32_t length = data->readInt();
    // A damaged length must not decide how much memory is claimed.
    if (length < 0 || length > data->available()) damaged(__LINE__);
    DPtr<DbyteArray> record = new DbyteArray(length);
    data->readFully(record, 0, length);
    records->addElement(record);
  }
  return records;
}

DPtr<DbyteArray> recordImage(const DVector& records) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> data = new DDataOutputStream(bytes);
  // Two records of 3 and 0 bytes make 4 + 4 + 3 + 4 = 15 bytes.
  data->writeInt(records.size());
  for (int32_t i = 0; i < records.size(); ++i) {
    DPtr<DbyteArray> record = static_cast<DbyteArray*>(records.elementAt(i));
    data->writeInt(record->length);
    data->write(record, 0, record->length);
  }
  return bytes->toByteArray();
}

}  // namespace tqm::rms::detail
