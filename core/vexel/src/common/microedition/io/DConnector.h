#pragma once
// Opens a connection by its address: "sms://", "socket://" or "http://" (case-sensitive);
// any other address gives null.
#include <cstdint>

#include "common/microedition/io/DConnection.h"

namespace tqm::io {

class DConnector {
 public:
  static constexpr int32_t kReadWrite = 3;

  static DPtr<DConnection> open(DPtr<DString> name);
  static DPtr<DConnection> open(DPtr<DString> name, int32_t mode, bool timeouts);
};

}  // namespace tqm::io
