#pragma once
// Byte ring buffer of the socket connection and the HTTP client. Writers either copy in with
// write, or fill the contiguous free region in place: getWriteRegion locks the buffer, and
// commitWrite takes the bytes written and unlocks it. While locked, reads and growth refuse.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"

namespace tqm::util {

class DCyclicBuf : public lang::DObject {
 public:
  struct Region {
    int8_t* data;
    int32_t length;
  };

  explicit DCyclicBuf(int32_t size);

  // Takes up to `length` of the oldest bytes; -1 while locked.
  int32_t read(int8_t* dst, int32_t length);
  // The oldest byte as 0..255, or -1 when empty.
  int32_t readByte();
  // Appends what fits of `length` bytes; returns the number taken, -1 while locked.
  int32_t write(const int8_t* src, int32_t length);

  // The free run from the write position up to the oldest byte or the end of the storage;
  // {null, 0} when locked or full, else the buffer is locked until commitWrite.
  Region getWriteRegion();
  // Takes `written` bytes of the region handed out (at most its length) and unlocks.
  void commitWrite(int32_t written);

  // Moves the held bytes, in order, to the start of storage larger by `extra`; returns the new
  // capacity, -1 while locked.
  int32_t grow(int32_t extra);
  // Drops every held byte; false (and nothing dropped) while locked.
  bool clear();

  // Storage position of the first line feed among the held bytes, or -1.
  int32_t findLineFeed() const;

  int32_t getCount() const { return m_count; }
  int32_t getCapacity() const { return m_buffer->length; }
  int32_t getFree() const { return getCapacity() - m_count; }
  int32_t getReadIndex() const { return m_readIndex; }
  bool isLocked() const { return m_locked; }

 private:
  // Room of the contiguous free run at the write position.
  int32_t writeRun() const;

  lang::DPtr<lang::DbyteArray> m_buffer;
  int32_t m_readIndex = 0;
  int32_t m_writeIndex = 0;
  int32_t m_count = 0;
  bool m_locked = false;
};

}  // namespace tqm::util
