/*
 * A player that plays one fully loaded sound on a mixer channel, with the kind-specific content
 * type, factories, error source and media-time rule taken from MixerPlayerTraits. realize loads
 * the stream into a source once. start either resumes the channel this player still reserves or
 * asks the source to play on a free one, recording the player as that channel's owner in the
 * channel table. Starting a player that already plays hands the sound to an idle copy from the
 * kind's shared pool, so a sound can overlap itself. stop pauses the channel and keeps it reserved
 * until releaseReservation or until another player takes the slot.
 */
#include "common/microedition/media/DMixerPlayer.h"

#include <algorithm>

#include "common/lang/DExceptionBase.h"
#include "common/microedition/media/ChannelTable.h"
#include "common/microedition/media/DPlayerSource.h"
#include "common/microedition/media/MediaSound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundSystem.h"

namespace tqm::media {

namespace code = lang::DExceptionCode;
using lang::throwException;

DMixerPlayer::DMixerPlayer(const MixerPlayerTraits& traits, DPtr<io::DInputStream> stream)
    : DPlayer(traits.kind, std::move(stream)), m_traits(traits) {}

// Only marks the state. The channel and its reservation are left as they are.
void DMixerPlayer::close() { m_state = kClosed; }

DPtr<DString> DMixerPlayer::getContentType() { return m_traits.contentType; }

int32_t DMixerPlayer::getState() { return m_state; }

void DMixerPlayer::realize() {
  if (m_state == kClosed) {
    throwException(code::IllegalState, m_traits.sourceFile, m_traits.closedRealizeLine);
  }
  // A second realize does nothing.
  if (m_state != kUnrealized) return;
  // A source set already, as startCopy does, is kept and not replaced.
  if (!m_source) m_source = m_traits.newSource();
  if (m_stream) {
    // With no stream, as in a copy made by startCopy, nothing is loaded.
    loadSource();
    m_source->loaded = true;
    makeCopies();
  }
  // The stream is dropped after loading, so it is read at most once.
  m_stream = nullptr;
  m_state = kRealized;
}

void DMixerPlayer::loadSource() {
  DPtr<lang::DbyteArray> bytes;
  int32_t filled = 0;
  try {
    // The array is sized by what the stream reports available right now. Bytes beyond that are not
    // loaded.
    bytes = new lang::DbyteArray(std::max(m_stream->available(), 0));
    // A stream may hand out fewer bytes per read than it has.
    while (filled < bytes->length) {
      int32_t count = m_stream->read(bytes, filled, bytes->length - filled);
      // A read of 0 or -1 ends the loop, and the source then loads only the bytes filled so far.
      if (count <= 0) break;
      filled += count;
    }
  } catch (const lang::DExceptionBase& e) {
    // Only Runtime errors are turned into a Media error. Others propagate unchanged.
    if (!e.matches(code::Runtime)) throw;
    throwException(code::Media, m_traits.sourceFile, 23);
  }
  if (m_source->load(reinterpret_cast<const uint8_t*>(bytes->data), static_cast<size_t>(filled)) !=
      sound::kSoundOk) {
    throwException(code::Media, m_traits.sourceFile, 23);
  }
}

void DMixerPlayer::prefetch() {
  if (m_state == kClosed) throwException(code::IllegalState, m_traits.sourceFile, 32);
  // realize and prefetch both raise on a closed player. A started player stays kStarted.
  if (m_state == kUnrealized) realize();
  if (m_state == kRealized) m_state = kPrefetched;
}

DPtr<DPlayer> DMixerPlayer::start() {
  if (m_state == kClosed) throwException(code::IllegalState, m_traits.sourceFile, 54);
  // The copy is returned, not this player, and this player keeps playing.
  if (isPlaying()) return startCopy();
  if (m_state != kPrefetched) {
    realize();
    prefetch();
    if (m_state != kPrefetched) return nullptr;
  }
  // The reserved channel is tried first. If both ways fail, the state stays kPrefetched and null
  // is returned.
  if (!resumeReservedChannel() && !playOnFreeChannel()) return nullptr;
  m_state = kStarted;
  return this;
}

void DMixerPlayer::makeCopies() {
  DPtr<DPlayerArray> copies = playerCopies(m_kind);
  // Only empty places are filled, so existing copies and their channels survive.
  for (int32_t i = 0; copies && i < copies->length; ++i)
    if (!copies[i]) copies[i] = m_traits.newPlayer();
}

DPtr<DPlayer> DMixerPlayer::startCopy() {
  // Once per start of the sound system: its pool begins empty.
  makeCopies();
  DPtr<DMixerPlayer> copy = idleCopy();
  // Only while paused copies hold every place; the channel's slot keeps this one.
  if (!copy) copy = m_traits.newPlayer();
  copy->m_source = m_source;
  // The source is shared, not reloaded. A loaded source lets the copy skip realize.
  copy->m_state = m_source && m_source->loaded ? kPrefetched : kUnrealized;
  copy->m_loopCount = m_loopCount;
  // The copy is not playing, so start puts it on a channel of its own.
  return copy->start();
}

DMixerPlayer* DMixerPlayer::idleCopy() {
  DPtr<DPlayerArray> copies = playerCopies(m_kind);
  for (int32_t i = 0; copies && i < copies->length; ++i) {
    auto* copy = static_cast<DMixerPlayer*>(copies[i].get());
    // isPlaying lets a copy whose sound ended give up its channel; a paused copy keeps its
    // channel reserved for a resume until another player takes the channel.
    if (copy && copy != this && !copy->isPlaying() && copy->m_state != kStarted &&
        copy->m_state != kClosed && (copy->m_channel < 0 || !copy->holdsChannelSlot()))
      return copy;
  }
  return nullptr;
}

bool DMixerPlayer::resumeReservedChannel() {
  if (m_channel < 0) return false;
  // The channel may have been stopped since, and handed to another player.
  sound::SoundChannel* channel = mixerChannel(m_channel);
  // Resumes only if this player still owns the slot and the channel is paused. Otherwise the
  // channel has moved on.
  if (holdsChannelSlot() && channel && channel->isPaused()) {
    channel->resume();
    // A loop count of 1 plays once. -1 loops.
    channel->setLoop(m_loopCount != 1);
    return true;
  }
  // Clears the stale reservation so the caller can play on a free channel.
  releaseReservation();
  return false;
}

bool DMixerPlayer::playOnFreeChannel() {
  // When the sound system cannot start, this gives kSoundNoChannel, which is negative.
  m_channel = ensureSoundSystem() ? m_source->play(*soundSystem()) : sound::kSoundNoChannel;
  if (m_channel < 0) return false;
  // Recording ownership lets DManager find this player among the sound's copies.
  setChannelOwner(m_channel, this);
  mixerChannel(m_channel)->setLoop(m_loopCount != 1);
  return true;
}

void DMixerPlayer::stop() {
  // Acts only on a player that is actually playing on a channel.
  if (m_state != kStarted || !isPlaying() || m_channel < 0) return;
  // Pausing keeps the channel reserved, so the next start resumes instead of restarting.
  if (sound::SoundChannel* channel = mixerChannel(m_channel)) channel->pause();
  m_state = kPrefetched;
}

void DMixerPlayer::setLoopCount(int32_t count) {
  // Only 1 (play once) and -1 (loop) are accepted.
  if (count != 1 && count != -1) throwException(code::IllegalArgument, m_traits.sourceFile, 133);
  m_loopCount = count;
  if (!isPlaying()) return;
  if (sound::SoundChannel* channel = mixerChannel(m_channel)) channel->setLoop(count != 1);
}

int64_t DMixerPlayer::getMediaTime() {
  if (!isPlaying()) return -1;
  sound::SoundChannel* channel = mixerChannel(m_channel);
  return channel ? channel->getPosition() : -1;
}

int64_t DMixerPlayer::setMediaTime(int64_t time) {
  // The traits decide which times are accepted. A rejected time gives -1.
  if (!m_traits.acceptsMediaTime(time)) return -1;
  const bool started = isPlaying();
  // Needs a playing channel or a paused reservation.
  if (!started && !(m_state == kPrefetched && m_channel >= 0)) return -1;
  sound::SoundChannel* channel = mixerChannel(m_channel);
  if (!channel) return 0;
  if (started) {
    // The position set is 0 whatever time was asked.
    channel->setPosition(0);
  } else {
    // A paused player loses its reservation, so its next start plays from the beginning on a fresh
    // channel.
    releaseReservation();
  }
  return 0;
}

int32_t DMixerPlayer::getVolume() {
  sound::SoundChannel* channel = reservedChannel();
  return channel ? channel->getEffectiveVolume() : -1;
}

void DMixerPlayer::setVolume(int32_t volume) {
  if (sound::SoundChannel* channel = reservedChannel()) channel->setVolume(volume);
}

sound::SoundChannel* DMixerPlayer::reservedChannel() {
  // Not playing and holding no channel gives null.
  if (!isPlaying() && m_channel < 0) return nullptr;
  return mixerChannel(m_channel);
}

// With an empty slot, the flag decides whether play has ended. If this player owns the slot but
// the channel has stopped, the slot is cleared and the player returns to kPrefetched. Another
// owner means the channel was taken, which also ends play.
bool DMixerPlayer::ownsPlayingChannel(bool emptySlotEndsPlay) {
  if (m_state != kStarted) return false;
  DPlayer* owner = channelOwner(m_channel);
  if (!owner && !emptySlotEndsPlay) return false;
  if (owner == this) {
    sound::SoundChannel* channel = mixerChannel(m_channel);
    if (!channel || channel->isPlaying()) return true;
    setChannelOwner(m_channel, nullptr);
  }
  leaveChannel();
  return false;
}

void DMixerPlayer::releaseReservation() {
  if (holdsChannelSlot()) {
    // Stops the channel only while this player still owns it, so another player's sound is
    // untouched.
    if (sound::SoundChannel* channel = mixerChannel(m_channel)) channel->stop();
    setChannelOwner(m_channel, nullptr);
  }
  m_channel = -1;
}

// channelOwner gives null for -1, so a player without a channel never holds a slot.
bool DMixerPlayer::holdsChannelSlot() const { return channelOwner(m_channel) == this; }

void DMixerPlayer::leaveChannel() {
  // Back to kPrefetched, so start plays again on a free channel.
  m_state = kPrefetched;
  m_channel = -1;
}

}  // namespace tqm::media
