#pragma once
// Which player last started on each mixer channel, indexed by channel number (music channels
// first, then effect channels), so that every copy of one sound can be found.
#include <cstdint>

#include "common/lang/DTypedArray.h"

namespace tqm::media {

class DPlayer;
using DPlayerArray = lang::DTypedArray<DPlayer>;

// A table of `slots` empty slots replaces the old one, with empty pools of copies.
void resetChannelTable(int32_t slots);
void releaseChannelTable();
// The copies that players of one kind (DPlayer::kKindWav or kKindMod) play when started again
// while they play, shared by every player of the kind. As many places as the table has slots:
// no more copies can hold a channel at once. Null while sound is not initialized.
lang::DPtr<DPlayerArray> playerCopies(int32_t kind);
// Null while sound is not initialized.
lang::DPtr<DPlayerArray> channelTable();
// Null without a table, for a number outside it, or for an empty slot.
DPlayer* channelOwner(int32_t channel);
void setChannelOwner(int32_t channel, DPlayer* player);

}  // namespace tqm::media
