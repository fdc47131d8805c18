/*
 * Stores each player's kind and stream; setMediaTime throws a media exception in any player that
 * does not override it.
 */
#include "common/microedition/media/DPlayer.h"

#include "common/lang/DExceptionBase.h"
#include "common/microedition/media/DPlayerSource.h"

namespace tqm::media {

DPlayer::DPlayer(int32_t kind, DPtr<io::DInputStream> stream)
    : m_kind(kind), m_stream(std::move(stream)) {}

DPlayer::~DPlayer() = default;

int64_t DPlayer::setMediaTime(int64_t) {
  lang::throwException(lang::DExceptionCode::Media, u"dplayer", 48);
}

}  // namespace tqm::media
