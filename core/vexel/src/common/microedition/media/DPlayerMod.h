#pragma once
// Plays a MOD module on a music channel. Its media time is order x 64 + row.
#include "common/microedition/media/DMixerPlayer.h"

namespace tqm::media {

class DPlayerMod final : public DMixerPlayer {
 public:
  static constexpr const char16_t* kContentType = u"audio/mod";

  explicit DPlayerMod(DPtr<io::DInputStream> stream);

  // An empty slot leaves the player started but not playing.
  bool isPlaying() override;
};

}  // namespace tqm::media
