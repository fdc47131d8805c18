#pragma once
// `text += more` on a string pointer: the held string is replaced by the two joined ("null"
// for a null side). Assigning a wide text (`text = u"..."`) already works through DPtr's
// constructor from a literal.
#include "common/lang/DString.h"

namespace tqm::lang {

DPtr<DString>& operator+=(DPtr<DString>& text, DPtr<DString> more);

}  // namespace tqm::lang
