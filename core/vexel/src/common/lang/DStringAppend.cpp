/*
 * Rebinds the pointer to a newly joined string; the old string is left unchanged.
 */
#include "common/lang/DStringAppend.h"

namespace tqm::lang {

DPtr<DString>& operator+=(DPtr<DString>& text, DPtr<DString> more) {
  text = text + std::move(more);
  return text;
}

}  // namespace tqm::lang
