#pragma once
// The layout tables for the logical screen size: the in-game panel's positions by its height,
// the menu screens' tables and the loading bar by its width. Sizes without a row of their own
// keep the defaults of the game statics.

namespace zelvar {

void applyScreenLayout();

}  // namespace zelvar
