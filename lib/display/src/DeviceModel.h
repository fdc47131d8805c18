#pragma once
// The device model (from the OEM text) and the processor kind, each found once per process.

namespace display {

enum DeviceModelId : int {
  kModelNone = 0,
  kModelIpaqH3800 = 1,
  kModelCompaleP6C = 2,
  kModelTyphoon = 3,
  kModelToshibaE310 = 4,
  kModelToshibaE330 = 5,
  kModelToshibaE740 = 6,
  kModelToshibaE750 = 7,
  kModelMotoQ = 8,
  kModelMotoQ9c = 9,
  kModelSamsungI760 = 10,
  kModelHtcVoyager = 11,
};

enum CpuKind : int { kCpuOther = 0, kCpuStrongArm = 1, kCpuXScale = 2 };

int deviceModel();
int cpuKind();
void resetDeviceModel();

}  // namespace display
