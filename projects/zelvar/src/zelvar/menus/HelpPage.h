#pragma once
// The help page: the help file of the current language laid out at the text width. Each line
// of the file is a paragraph; inside it "_br" breaks the line and "_img_l_N" / "_img_c_N" puts
// help picture N (left or centred) on lines of its own, with an empty line above it; a token
// whose picture is missing is dropped.
#include "common/lang/DString.h"

namespace zelvar {

using tqm::lang::DPtr;
using tqm::lang::DString;

// Lays out the resource `path` + ".dat" as the page. While it works the game shows the loading
// state; the state before it, the loading flag and the step clock are put back on every path.
// A file the data set lacks, or whose records do not decode or do not end with its data, is
// damaged data (StringManager::readRequiredRecords); a picture token that names no picture is
// left out.
void loadHelpPage(DPtr<DString> path);
// "/dat/hlp_" + the current language code.
void loadCurrentHelpPage();
// One tick of the help state, built on its first tick; true when closed.
bool showHelpPage();

}  // namespace zelvar
