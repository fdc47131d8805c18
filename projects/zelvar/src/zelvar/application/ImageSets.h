#pragma once
// The menu screens draw from the menu image set and play from the play image set; only one of
// them is loaded at a time unless the language table keeps both. A tick or a paint that finds
// its state's set missing raises a request, and the next tick does the swap and nothing else.

namespace zelvar {

// Raises the request for the set the current state lacks; true when one was missing.
bool requestMissingImageSet();
// Performs a pending swap; true when it did, which ends the tick.
bool switchRequestedImageSet();

}  // namespace zelvar
