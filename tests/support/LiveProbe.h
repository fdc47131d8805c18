#pragma once
// A DObject that counts the live instances, so tests see exactly when objects are destroyed.
#include "common/lang/DObject.h"

class LiveProbe : public tqm::lang::DObject {
 public:
  LiveProbe() { ++s_live; }
  ~LiveProbe() override { --s_live; }

  static int live() { return s_live; }

 private:
  static inline int s_live = 0;
};
