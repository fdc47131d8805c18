/*
 * Binds the MOD player to the shared mixer-player code through one static traits table, which
 * gives its kind, content type, source factory and media-time rule.
 */
#include "common/microedition/media/DPlayerMod.h"

#include "common/microedition/media/DPlayerSource.h"

namespace tqm::media {

namespace {

// DMixerPlayer keeps only a reference to this table, so it must outlive every player.
const MixerPlayerTraits kModTraits{
    DPlayer::kKindMod,
    DPlayerMod::kContentType,
    u"dplayermod",
    14,
    []() -> DPlayerSource* { return new DPlayerSourceMod(); },
    []() -> DMixerPlayer* { return new DPlayerMod(nullptr); },
    [](int64_t time) { return time < 1; },  // any time before the start is the start
};

}  // namespace

DPlayerMod::DPlayerMod(DPtr<io::DInputStream> stream)
    : DMixerPlayer(kModTraits, std::move(stream)) {}

bool DPlayerMod::isPlaying() { return ownsPlayingChannel(false); }

}  // namespace tqm::media
