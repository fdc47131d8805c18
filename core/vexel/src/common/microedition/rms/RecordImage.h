#pragma once
// The layout of a record-store file: the record count, then each record's length and bytes,
// all numbers signed 32-bit big-endian. Nothing precedes or follows it.
#include "common/io/DInputStream.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/util/DVector.h"

namespace tqm::rms::detail {

// The records (DbyteArray) of a store file. Data that ends early, a negative count, or a record
// length that is negative or longer than the bytes left, throws an exception of the runtime's family before any
// record of that length is allocated.
lang::DPtr<util::DVector> readRecords(const lang::DPtr<io::DInputStream>& in);

// The file image of `records`.
lang::DPtr<lang::DbyteArray> recordImage(const util::DVector& records);

}  // namespace tqm::rms::detail
