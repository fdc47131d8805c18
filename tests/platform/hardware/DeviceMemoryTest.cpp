/*
 * Checks how the emulated device exposes hardware to the program. VirtualCopy maps physical LCD
 * registers and the frame buffer, or the frame's kernel addresses, into a reserved region.
 * GETRAWFRAMEBUFFER returns a pointer whose alias bit follows the profile. The processor ID
 * register reads only in kernel mode. Each test fills DeviceProfile fields before opening its
 * DisplayDeviceScope, and writes through a mapping show up in panelPixel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/hardware.h"
#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"

namespace {

constexpr uintptr_t kAliasBit = uintptr_t{1} << 29;

// Reserves address space first, then lets VirtualCopy fill it. On failure the reservation is
// released and null returned. With PAGE_PHYSICAL the tests pass the address divided by 256.
uint8_t* mapped(uint64_t address, DWORD size, DWORD protect) {
  auto* reserved = static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
  if (!reserved) return nullptr;
  if (VirtualCopy(reserved, reinterpret_cast<LPVOID>(address), size, protect)) return reserved;
  VirtualFree(reserved, 0, MEM_RELEASE);
  return nullptr;
}

// Asks the screen driver for its raw frame buffer. If the escape is not answered, info stays
// zeroed and null comes back.
uint16_t* rawFrame() {
  HDC screen = GetDC(nullptr);
  RawFrameBufferInfo info{};
  ExtEscape(screen, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, &info);
  ReleaseDC(nullptr, screen);
  return static_cast<uint16_t*>(info.pFramePointer);
}

TEST(DeviceMemoryTest, LcdRegistersAndTheFrameAreReachedByPhysicalAddress) {
  DeviceProfile profile;
  profile.display.strongArmLcd.lccr1 = 224;
  profile.display.xscaleLcd.ldcmd0 = 0x1234;
  profile.display.frameBufferPhysical = 0xC0000000;
  DisplayDeviceScope device(profile);
  auto* strongArm = reinterpret_cast<uint32_t*>(mapped(0xB0100000 / 256, 4096, PAGE_READWRITE | PAGE_PHYSICAL));
  ASSERT_NE(strongArm, nullptr);
  // Register offset 0x20 of the StrongARM block reads the profile's lccr1, and offset 0x20C of the
  // XScale block reads its ldcmd0.
  EXPECT_EQ(strongArm[0x20 / 4], 224u);
  auto* xscale = reinterpret_cast<uint32_t*>(mapped(0x44000000 / 256, 4096, PAGE_READWRITE | PAGE_PHYSICAL));
  ASSERT_NE(xscale, nullptr);
  EXPECT_EQ(xscale[0x20C / 4], 0x1234u);
  auto* frame = reinterpret_cast<uint16_t*>(mapped(0xC0000000 / 256, 4096, PAGE_READWRITE | PAGE_PHYSICAL));
  ASSERT_NE(frame, nullptr);
  // The third 16-bit word of the mapped frame is panel column 2 of row 0.
  frame[2] = 0x4321;
  EXPECT_EQ(platform::panelPixel(2, 0), 0x4321);
  // Nothing lives at other addresses, and a mapping must land in a reservation.
  EXPECT_EQ(mapped(0xD0000000 / 256, 4096, PAGE_READWRITE | PAGE_PHYSICAL), nullptr);
  // A plain stack buffer is no VirtualAlloc reservation, so the copy is refused.
  uint8_t local[4096];
  EXPECT_FALSE(VirtualCopy(local, reinterpret_cast<LPVOID>(0xB0100000 / 256), 4096, PAGE_PHYSICAL));
  for (void* mapping : {static_cast<void*>(strongArm), static_cast<void*>(xscale), static_cast<void*>(frame)})
    EXPECT_TRUE(VirtualFree(mapping, 0, MEM_RELEASE));
}

TEST(DeviceMemoryTest, KernelAddressesReachTheFrameThroughEitherAlias) {
  DeviceProfile profile;
  profile.display.frameBufferKernel = 0x8C000000;
  DisplayDeviceScope device(profile);
  auto* cached = reinterpret_cast<uint16_t*>(mapped(0x8C000000, 4096, PAGE_READWRITE));
  // 0xAC000000 is the kernel frame address with bit 29 set. A write through it is read back
  // through 0x8C000000, so both map the same memory.
  auto* uncached = reinterpret_cast<uint16_t*>(mapped(0xAC000000, 4096, PAGE_READWRITE));
  ASSERT_NE(cached, nullptr);
  ASSERT_NE(uncached, nullptr);
  uncached[1] = 0x5A5A;
  EXPECT_EQ(cached[1], 0x5A5A);
  EXPECT_EQ(platform::panelPixel(1, 0), 0x5A5A);
  VirtualFree(cached, 0, MEM_RELEASE);
  VirtualFree(uncached, 0, MEM_RELEASE);
}

TEST(DeviceMemoryTest, FramePointerBit29AndItsAliasFollowTheProfile) {
  for (bool aliased : {true, false}) {
    DeviceProfile profile;
    profile.display.escapes = {GETRAWFRAMEBUFFER};
    profile.display.frameBufferBit29 = true;
    profile.display.frameBufferAliased = aliased;
    DisplayDeviceScope device(profile);
    uint16_t* frame = rawFrame();
    // With frameBufferBit29 the pointer has bit 29 set. Clearing that bit gives the other address,
    // which shares memory only when frameBufferAliased is set.
    ASSERT_TRUE(reinterpret_cast<uintptr_t>(frame) & kAliasBit);
    auto* other = reinterpret_cast<uint16_t*>(reinterpret_cast<uintptr_t>(frame) & ~kAliasBit);
    frame[0] = 0x1357;
    EXPECT_EQ(other[0] == 0x1357, aliased);
  }
}

TEST(DeviceMemoryTest, ProcessorIdReadsOnlyInKernelMode) {
  DeviceProfile profile;
  profile.display.processorId = 0x69052D06;
  DisplayDeviceScope device(profile);
  DWORD id = 0;
  // Fails in user mode. setKernelMode returns the previous mode: FALSE when entering kernel mode,
  // TRUE when leaving it.
  EXPECT_FALSE(platform::readMainIdRegister(&id));
  EXPECT_FALSE(platform::setKernelMode(TRUE));
  EXPECT_TRUE(platform::readMainIdRegister(&id));
  EXPECT_EQ(id, 0x69052D06u);
  EXPECT_TRUE(platform::setKernelMode(FALSE));
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_GE(info.dwPageSize, 4096u);
}

}  // namespace
