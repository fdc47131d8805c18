#include "common/microedition/media/DPlayerMod.h"

#include "common/microedition/media/DPlayerSource.h"

namespace tqm::media {

DPlayerMod::DPlayerMod(DPtr<io::DInputStream> stream) : DMixerPlayer(kKindMod, std::move(stream)) {}

DPtr<DPlayerSource> DPlayerMod::newSource() const { return new DPlayerSourceMod(); }

DPtr<DMixerPlayer> DPlayerMod::newPlayer() const { return new DPlayerMod(nullptr); }

bool DPlayerMod::isPlaying() { return ownsPlayingChannel(false); }

}  // namespace tqm::media
