#pragma once
// Reading the texts of the text pages, the high-score, key and panel screens from the current
// language's table.
#include "common/lang/DPtr.h"
#include "gamelib/StringManager.h"

namespace zelvar {

// The language texts; the key screen takes its new row names and command texts (its layout
// stays). Run at start-up and on every language change.
void readPageTexts(tqm::lang::DPtr<tqm::gamelib::StringManager> texts);
// "REDRAW_INFO", which only start-up reads.
void readPageSettings(tqm::lang::DPtr<tqm::gamelib::StringManager> texts);

}  // namespace zelvar
