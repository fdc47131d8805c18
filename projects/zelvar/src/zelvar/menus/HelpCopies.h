#pragma once
// The pack frames the help page shows as stand-alone copies. A copy is made on the key colour
// and drawn keyed, so the data generator settles and checks exactly these frames: both read the
// names from here. Depends on nothing, so that the generator can include it.

namespace zelvar {

// Help picture 0, from the menu pack.
inline constexpr const char* kHelpMenuCopy = "hlp0";
// Help pictures 1..13, from the game pack, in the order the help texts number them.
inline constexpr const char* kHelpGameCopies[] = {
    "bl0",   "bl1",    "bl20",      "bl30", "bl40", "bl50", "bl60",
    "bomb0", "rbomb0", "teleport1", "s0-0", "s1-0", "s2-0",
};

}  // namespace zelvar
