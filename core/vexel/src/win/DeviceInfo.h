#pragma once
// What the device says it is.
#include <cstdint>
#include <string>

namespace tqm::host {

// "PocketPC", "SmartPhone", ...; empty when the platform does not say.
std::u16string devicePlatformType();
// The maker's name for the model; empty when the platform does not say.
std::u16string deviceOemText();
// The platform's major version; 0 when unknown.
uint32_t deviceOsMajorVersion();

}  // namespace tqm::host
