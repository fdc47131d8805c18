#pragma once
// Which player last started on each mixer channel, indexed by channel number (music channels
// first, then effect channels), so that every copy of one sound can be found.
#include <cstdint>

#include "common/lang/DTypedArray.h"

namespace tqm::media {

class DPlayer;
using DPlayerArray = lang::DTypedArray<DPlayer>;

// A table of `slots` empty slots replaces the old one.
void resetChannelTable(int32_t slots);
void releaseChannelTable();
// Null while sound is not initialized.
lang::DPtr<DPlayerArray> channelTable();
// Null without a table, for a number outside it, or for an empty slot.
DPlayer* channelOwner(int32_t channel);
void setChannelOwner(int32_t channel, DPlayer* player);

}  // namespace tqm::media
