#pragma once
// Pinned pictures: a test compares a hash of what it painted with the value kept in
// VEXEL_PINS_DIR/<name>.pin, so that any change of picture fails until someone looks at the new
// picture and renews the pin. With VEXEL_RENEW_PINS=1 in the environment the test writes the
// value it saw instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// FNV-1a, folded in one value at a time.
class PictureHash {
 public:
  void add(uint64_t value) { m_hash = (m_hash ^ value) * 1099511628211ull; }
  uint64_t value() const { return m_hash; }

 private:
  uint64_t m_hash = 1469598103934665603ull;
};

inline void expectPinned(const std::string& name, uint64_t value) {
  const std::filesystem::path file = std::filesystem::path(VEXEL_PINS_DIR) / (name + ".pin");
  const char* renew = std::getenv("VEXEL_RENEW_PINS");
  if (renew && std::string(renew) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << std::hex << value << '\n';
    return;
  }
  std::ifstream in(file);
  uint64_t pinned = 0;
  if (!(in >> std::hex >> pinned)) {
    ADD_FAILURE() << "no pin " << file << "; VEXEL_RENEW_PINS=1 writes it";
    return;
  }
  EXPECT_EQ(value, pinned) << "the picture " << name << " changed; look at it, then renew the pins "
                           << "with VEXEL_RENEW_PINS=1";
}
