/*
 * Declares the display object that adds window hooking, shell full-screen state and driver
 * detection to DisplayCore.
 */
#pragma once
#include "DisplayCore.h"

namespace display {

class DisplayImpl : public DisplayCore {
 public:
  using DisplayCore::DisplayCore;
  void activate() override;
  void deactivate() override;
  ~DisplayImpl() override;
  bool Initialize(DisplayParams& params) override;
  std::unique_ptr<Driver> CreateDriver(const DisplayParams& params) override;
};

}  // namespace display
