#pragma once
// A media player with the mobile profile's states. The base class answers as a player that can
// do nothing; DPlayerWav and DPlayerMod play on the mixer's channels.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/lang/DObject.h"
#include "common/lang/DString.h"

namespace tqm::media {

using lang::DPtr;
using lang::DString;

class DPlayerSource;

class DPlayer : public lang::DObject {
 public:
  static constexpr int32_t kClosed = 0;
  static constexpr int32_t kUnrealized = 100;
  static constexpr int32_t kRealized = 200;
  static constexpr int32_t kPrefetched = 300;
  static constexpr int32_t kStarted = 400;

  static constexpr int32_t kKindWav = 0;
  static constexpr int32_t kKindMod = 1;

  virtual void close() {}
  virtual void deallocate() {}
  virtual DPtr<DString> getContentType() { return nullptr; }
  virtual int32_t getState() { return kClosed; }
  virtual void prefetch() {}
  virtual void realize() {}
  virtual void setLoopCount(int32_t) {}
  // The player that plays: this one, or a copy when this one already plays.
  virtual DPtr<DPlayer> start() { return nullptr; }
  virtual void stop() {}
  virtual int64_t getDuration() { return -1; }
  virtual int64_t getMediaTime() { return -1; }
  // Throws DMediaException.
  virtual int64_t setMediaTime(int64_t time);
  virtual int32_t getVolume() { return 0; }
  virtual void setVolume(int32_t) {}
  // -128 full left .. 127 full right.
  virtual int32_t getPan() { return 0; }
  virtual void setPan(int32_t) {}
  // Started and still the owner of a channel that plays.
  virtual bool isPlaying() = 0;

 protected:
  DPlayer(int32_t kind, DPtr<io::DInputStream> stream);
  ~DPlayer() override;

  const int32_t m_kind;
  DPtr<io::DInputStream> m_stream;  // until realize has read it
  int32_t m_state = kUnrealized;
  int32_t m_channel = -1;        // the mixer channel number; negative: none
  int32_t m_loopCount = 1;       // 1: once, -1: for ever
  DPtr<DPlayerSource> m_source;  // shared by every copy of the player

 private:
  friend class DManager;
};

}  // namespace tqm::media
