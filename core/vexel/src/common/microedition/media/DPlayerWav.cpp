/*
 * Binds the WAV player to the mixer-player code through a static traits table, and maps the
 * player's pan of -128..127 onto the channel's pan of 0..255 around a centre of 128.
 */
#include "common/microedition/media/DPlayerWav.h"

#include <algorithm>

#include "common/microedition/media/DPlayerSource.h"
#include "sound/SoundChannel.h"

namespace tqm::media {

namespace {

constexpr int32_t kPanCentre = 128;

const MixerPlayerTraits kWavTraits{
    DPlayer::kKindWav,
    DPlayerWav::kContentType,
    u"dplayerwav",
    13,
    []() -> DPlayerSource* { return new DPlayerSourceWav(); },
    []() -> DMixerPlayer* { return new DPlayerWav(nullptr); },
    [](int64_t time) { return time == 0; },  // a sample rewinds only to its start
};

}  // namespace

DPlayerWav::DPlayerWav(DPtr<io::DInputStream> stream)
    : DMixerPlayer(kWavTraits, std::move(stream)) {}

bool DPlayerWav::isPlaying() { return ownsPlayingChannel(true); }

int32_t DPlayerWav::getPan() {
  sound::SoundChannel* channel = reservedChannel();
  // Without a channel the pan reads as centre; a channel pan of 128 reads 0, and 0 reads -128.
  return channel ? channel->getPan() - kPanCentre : 0;
}

void DPlayerWav::setPan(int32_t pan) {
  sound::SoundChannel* channel = reservedChannel();
  // Without a channel the setting is dropped, not kept for a later start.
  if (!channel) return;
  // Out-of-range pans are clamped: -200 gives 0, 0 gives 128, and 500 gives 255.
  channel->setPan(pan < -kPanCentre ? 0 : std::min(pan, kPanCentre - 1) + kPanCentre);
}

}  // namespace tqm::media
