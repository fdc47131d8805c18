#pragma once
// A system library bound by name: loaded when the binding is made, freed when it is destroyed;
// each entry is looked up once and is null when missing.
#include <initializer_list>
#include <vector>

#include "platform/module.h"

namespace display {

class LibraryBinding {
 public:
  LibraryBinding(const char16_t* library, std::initializer_list<const char16_t*> entries);
  ~LibraryBinding();
  LibraryBinding(const LibraryBinding&) = delete;
  LibraryBinding& operator=(const LibraryBinding&) = delete;

  bool loaded() const { return m_module != nullptr; }
  template <class Procedure>
  Procedure entry(size_t index) const {
    return reinterpret_cast<Procedure>(m_entries[index]);
  }

 private:
  HMODULE m_module;
  std::vector<FARPROC> m_entries;
};

}  // namespace display
