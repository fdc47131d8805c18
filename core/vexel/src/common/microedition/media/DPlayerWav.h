#pragma once
// Plays a WAV sound on an effect channel.
#include "common/microedition/media/DMixerPlayer.h"

namespace tqm::media {

class DPlayerWav final : public DMixerPlayer {
 public:
  static constexpr const char16_t* kContentType = u"audio/x-wav";

  explicit DPlayerWav(DPtr<io::DInputStream> stream);

  int32_t getPan() override;
  void setPan(int32_t pan) override;
  bool isPlaying() override;
};

}  // namespace tqm::media
