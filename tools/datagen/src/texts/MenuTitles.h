// Menu items that open a page with a title.
#pragma once

#include <string>

#include "DataSet.h"
#include "texts/TextTable.h"

namespace datagen {

// Each such item must read as its page's title: the player looks for the word chosen.
void checkMenuTitles(const std::string& source, const TextTable& table, Report& report);

}  // namespace datagen
