#pragma once
// Plays a WAV sound on an effect channel.
#include "common/microedition/media/DMixerPlayer.h"

namespace tqm::media {

class DPlayerWav final : public DMixerPlayer {
 public:
  static constexpr const char16_t* kContentType = u"audio/x-wav";

  explicit DPlayerWav(DPtr<io::DInputStream> stream);

  DPtr<DString> getContentType() override { return kContentType; }
  int32_t getPan() override;
  void setPan(int32_t pan) override;
  bool isPlaying() override;

 protected:
  const char16_t* sourceFile() const override { return u"dplayerwav"; }
  int32_t closedRealizeLine() const override { return 13; }
  DPtr<DPlayerSource> newSource() const override;
  DPtr<DMixerPlayer> newPlayer() const override;
  bool acceptsMediaTime(int64_t time) const override { return time == 0; }
};

}  // namespace tqm::media
