/*
 * Identifies the device model by matching the OEM text against a prefix table, ignoring case, and
 * the processor kind from the main ID register; each is found on first request and cached until
 * resetDeviceModel clears both.
 */
#include "DeviceModel.h"

#include <optional>
#include <string>

#include "Log.h"
#include "SystemBindings.h"
#include "platform/hardware.h"
#include "platform/system.h"

namespace display {

namespace {

constexpr size_t kOemCapacity = 260;

struct ModelRow {
  int id;
  const char16_t* prefix;
};

// Rows are tried in order and the first matching prefix wins, so a prefix that starts a longer one
// must come after it or be restricted, as the bare-name row is.
constexpr ModelRow kModels[] = {
    {kModelIpaqH3800, u"Compaq iPAQ H3800"}, {kModelCompaleP6C, u"Compale P6C"},
    {kModelTyphoon, u"Typhoon"},             {kModelToshibaE310, u"Toshiba e310"},
    {kModelToshibaE330, u"Toshiba e330"},    {kModelToshibaE740, u"Toshiba e740"},
    {kModelToshibaE750, u"Toshiba e750"},    {kModelMotoQ, u"MotoQ"},
    {kModelMotoQ9c, u"MotoQ9c"},             {kModelSamsungI760, u"SAMSUNG SCH-i760"},
    {kModelHtcVoyager, u"HTC VOYAGER"},
};

// The plain "MotoQ" row matches only the bare name, so that longer names reach their own rows.
constexpr size_t kBareMotoQLength = 5;

char16_t folded(char16_t unit) {
  // Folds only ASCII capitals; every other unit compares exactly.
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool startsWithIgnoringCase(const std::u16string& text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (folded(text[i]) != folded(prefix[i])) return false;
  return true;
}

int modelOf(const std::u16string& oem) {
  for (const ModelRow& row : kModels) {
    if (!startsWithIgnoringCase(oem, row.prefix)) continue;
    // The bare row matches only a name exactly its five units long; a longer name falls through to
    // the rows after it.
    if (row.id == kModelMotoQ && oem.size() > kBareMotoQLength) continue;
    return row.id;
  }
  return kModelNone;
}

int findModel() {
  char16_t oem[kOemCapacity] = {};
  // The zero-filled buffer keeps the text terminated; a failed query means no model.
  if (!SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0)) return kModelNone;
  std::u16string text(oem);
  std::string lowBytes;
  // Only the low byte of each unit is logged.
  for (char16_t unit : text) lowBytes += static_cast<char>(unit & 0xFF);
  logLine("OEM String: \"%s\"", lowBytes.c_str());
  return modelOf(text);
}

int findCpuKind() {
  // Kernel mode is switched on just for the register read, and the previous mode is restored
  // before the result is judged.
  BOOL previous = SetKMode(TRUE);
  DWORD id = 0;
  bool read = platform::readMainIdRegister(&id);
  SetKMode(previous);
  if (!read) return kCpuOther;
  if ((id >> 12) == 0x69052) return kCpuXScale;
  if ((id >> 16) == 0x6901) return kCpuStrongArm;
  return kCpuOther;
}

struct Cache {
  std::optional<int> model;
  std::optional<int> cpu;
};

Cache& cache() {
  static Cache found;
  return found;
}

}  // namespace

int deviceModel() {
  if (!cache().model) cache().model = findModel();
  return *cache().model;
}

int cpuKind() {
  if (!cache().cpu) cache().cpu = findCpuKind();
  return *cache().cpu;
}

void resetDeviceModel() { cache() = {}; }

}  // namespace display
