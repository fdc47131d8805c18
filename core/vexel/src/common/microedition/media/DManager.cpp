#include "common/microedition/media/DManager.h"

#include "common/lang/DExceptionBase.h"
#include "common/microedition/media/ChannelTable.h"
#include "common/microedition/media/DPlayerMod.h"
#include "common/microedition/media/DPlayerSource.h"
#include "common/microedition/media/DPlayerWav.h"
#include "common/microedition/media/MediaSound.h"
#include "sound/SoundChannel.h"

namespace tqm::media {

namespace {

namespace code = lang::DExceptionCode;

}  // namespace

DPtr<DPlayer> DManager::createPlayer(DPtr<io::DInputStream> stream, DPtr<DString> contentType) {
  if (!stream) lang::throwException(code::IllegalArgument, u"dmanager", 201);
  if (!contentType) lang::throwException(code::Media, u"dmanager", 204);
  ensureSoundSystem();
  if (contentType->equals(DPlayerWav::kContentType)) return new DPlayerWav(std::move(stream));
  if (contentType->equals(DPlayerMod::kContentType)) return new DPlayerMod(std::move(stream));
  return nullptr;
}

// Walks the table in channel order. Each entry is held while the action runs, since the action
// may empty its slot.
template <class Action>
void DManager::forEachCopy(const DPtr<DPlayer>& player, Action action) {
  DPtr<DPlayerArray> table = channelTable();
  if (!player || !table) return;
  for (int32_t channel = 0; channel < table->length; ++channel) {
    DPtr<DPlayer> entry = table[channel];
    if (entry && entry->m_kind == player->m_kind && entry->m_source == player->m_source)
      action(*entry, channel);
  }
}

void DManager::closePlayersOf(DPtr<DPlayer> player) {
  forEachCopy(player, [](DPlayer& entry, int32_t) {
    entry.stop();
    entry.setMediaTime(0);
  });
}

void DManager::stopPlayersOf(DPtr<DPlayer> player) {
  forEachCopy(player, [](DPlayer& entry, int32_t) { entry.stop(); });
}

void DManager::startPlayersOf(DPtr<DPlayer> player) {
  // Only copies stopped on this very channel: starting one that plays would add a copy, and
  // one whose sound has ended would play it again.
  forEachCopy(player, [](DPlayer& entry, int32_t channel) {
    sound::SoundChannel* reserved = mixerChannel(channel);
    if (entry.m_state == DPlayer::kPrefetched && entry.m_channel == channel && reserved &&
        reserved->isPaused()) {
      entry.start();
    }
  });
}

}  // namespace tqm::media
