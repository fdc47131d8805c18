#include "common/microedition/media/DPlayerWav.h"

#include <algorithm>

#include "common/microedition/media/DPlayerSource.h"
#include "sound/SoundChannel.h"

namespace tqm::media {

namespace {
constexpr int32_t kPanCentre = 128;
}

DPlayerWav::DPlayerWav(DPtr<io::DInputStream> stream) : DMixerPlayer(kKindWav, std::move(stream)) {}

DPtr<DPlayerSource> DPlayerWav::newSource() const { return new DPlayerSourceWav(); }

DPtr<DMixerPlayer> DPlayerWav::newPlayer() const { return new DPlayerWav(nullptr); }

bool DPlayerWav::isPlaying() { return ownsPlayingChannel(true); }

int32_t DPlayerWav::getPan() {
  sound::SoundChannel* channel = reservedChannel();
  return channel ? channel->getPan() - kPanCentre : 0;
}

void DPlayerWav::setPan(int32_t pan) {
  sound::SoundChannel* channel = reservedChannel();
  if (!channel) return;
  channel->setPan(pan < -kPanCentre ? 0 : std::min(pan, kPanCentre - 1) + kPanCentre);
}

}  // namespace tqm::media
