/*
 * Holds the process-wide channel-owner table and the two per-kind pools of player copies.
 * resetChannelTable sizes all of them to the same slot count, and releaseChannelTable drops them
 * together. Lookups give null until a reset. setChannelOwner indexes the table directly, so its
 * caller must pass a channel inside an existing table.
 */
#include "common/microedition/media/ChannelTable.h"

#include "common/lang/DGlobals.h"
#include "common/microedition/media/DPlayer.h"

namespace tqm::media {

namespace {

lang::DStaticPtr<DPlayerArray> g_table;
lang::DStaticPtr<DPlayerArray> g_copies[2];  // by kind

}  // namespace

void resetChannelTable(int32_t slots) {
  g_table = new DPlayerArray(slots);
  for (lang::DStaticPtr<DPlayerArray>& copies : g_copies) copies = new DPlayerArray(slots);
}

void releaseChannelTable() {
  g_table.release();
  for (lang::DStaticPtr<DPlayerArray>& copies : g_copies) copies.release();
}

lang::DPtr<DPlayerArray> playerCopies(int32_t kind) {
  // Any other kind gets null instead of indexing past the two pools.
  return kind == DPlayer::kKindWav || kind == DPlayer::kKindMod ? g_copies[kind].ptr() : nullptr;
}

lang::DPtr<DPlayerArray> channelTable() { return g_table.ptr(); }

DPlayer* channelOwner(int32_t channel) {
  // Out-of-range numbers, including the -1 players use for no channel, give null.
  if (!g_table || channel < 0 || channel >= g_table->length) return nullptr;
  return g_table.ptr()[channel].get();
}

void setChannelOwner(int32_t channel, DPlayer* player) { g_table.ptr()[channel] = player; }

}  // namespace tqm::media
