#pragma once
// Connections opened by address through DConnector. Every connection answers its state and
// closes; stream connections also hand out their streams, in this order of operations.
#include <cstdint>

#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/io/DInputStream.h"
#include "common/io/DOutputStream.h"

namespace tqm::io {

class DConnection : public DObject {
 public:
  // 0 closed (or failed), 1 connecting, 2 connected.
  virtual int32_t getState() = 0;
  virtual void close() = 0;
};

class DStreamConnection : public DConnection {
 public:
  virtual DPtr<DDataInputStream> openDataInputStream() = 0;
  virtual DPtr<DInputStream> openInputStream() = 0;
  virtual DPtr<DDataOutputStream> openDataOutputStream() = 0;
  virtual DPtr<DOutputStream> openOutputStream() = 0;
};

}  // namespace tqm::io
