/*
 * Loads the library in the constructor and resolves each entry in the given order, storing null
 * for every entry when loading failed. The destructor frees a loaded module.
 */
#include "LibraryBinding.h"

namespace display {

LibraryBinding::LibraryBinding(const char16_t* library,
                               std::initializer_list<const char16_t*> entries)
    : m_module(LoadLibraryW(library)) {
  for (const char16_t* name : entries)
    m_entries.push_back(m_module ? GetProcAddressW(m_module, name) : nullptr);
}

LibraryBinding::~LibraryBinding() {
  if (m_module) FreeLibrary(m_module);
}

}  // namespace display
