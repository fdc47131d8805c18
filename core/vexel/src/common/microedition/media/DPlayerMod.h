#pragma once
// Plays a MOD module on a music channel. Its media time is order x 64 + row.
#include "common/microedition/media/DMixerPlayer.h"

namespace tqm::media {

class DPlayerMod final : public DMixerPlayer {
 public:
  static constexpr const char16_t* kContentType = u"audio/mod";

  explicit DPlayerMod(DPtr<io::DInputStream> stream);

  DPtr<DString> getContentType() override { return kContentType; }
  // An empty slot leaves the player started but not playing.
  bool isPlaying() override;

 protected:
  const char16_t* sourceFile() const override { return u"dplayermod"; }
  int32_t closedRealizeLine() const override { return 14; }
  DPtr<DPlayerSource> newSource() const override;
  DPtr<DMixerPlayer> newPlayer() const override;
  bool acceptsMediaTime(int64_t time) const override { return time < 1; }
};

}  // namespace tqm::media
