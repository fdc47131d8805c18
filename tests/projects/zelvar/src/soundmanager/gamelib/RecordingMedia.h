#pragma once
// A media layer that plays nothing and writes down what the sound manager asks of it. Each
// player is named after the text of the resource it was made from.
#include <string>
#include <utility>
#include <vector>

#include "gamelib/SoundMedia.h"

class RecordingMedia;

class FakePlayer : public tqm::media::DPlayer {
 public:
  FakePlayer(RecordingMedia& media, std::string name);
  ~FakePlayer() override;

  void prefetch() override { prefetched = true; }
  void setLoopCount(int32_t count) override { loopCount = count; }
  tqm::lang::DPtr<DPlayer> start() override;
  void setPan(int32_t value) override { pan = value; }
  int64_t getMediaTime() override { return mediaTime; }
  bool isPlaying() override { return playing; }

  RecordingMedia& m_media;
  const std::string name;
  bool prefetched = false;
  int32_t loopCount = 0;
  int32_t pan = 0;
  int64_t mediaTime = 0;
  bool playing = false;
};

class RecordingMedia : public tqm::gamelib::SoundMedia {
 public:
  tqm::lang::DPtr<tqm::media::DPlayer> createPlayer(tqm::lang::DPtr<tqm::io::DInputStream> data,
                                                    tqm::lang::DPtr<tqm::lang::DString> type) override {
    // The resource starts with its name and a '|'.
    std::string name;
    for (int32_t byte = data->read(); byte >= 0 && byte != '|'; byte = data->read())
      name += static_cast<char>(byte);
    log.push_back("create " + name + " " + narrowText(type));
    return new FakePlayer(*this, name);
  }
  void closePlayersOf(tqm::lang::DPtr<tqm::media::DPlayer> player) override {
    FakePlayer& fake = as(player);
    fake.playing = false;
    fake.mediaTime = 0;
    log.push_back("close " + fake.name);
  }
  void stopPlayersOf(tqm::lang::DPtr<tqm::media::DPlayer> player) override {
    as(player).playing = false;
    log.push_back("pause " + as(player).name);
  }
  void startPlayersOf(tqm::lang::DPtr<tqm::media::DPlayer> player) override {
    as(player).playing = true;
    log.push_back("resume " + as(player).name);
  }
  void stopAllSounds() override { log.push_back("stop all"); }
  void setSfxVolume(int32_t volume) override { sfxVolume = volume; }
  void setMusicVolume(int32_t volume) override { musicVolume = volume; }
  int32_t getSfxVolume() override { return sfxVolume; }
  int32_t getMusicVolume() override { return musicVolume; }

  // The live player of that name; null when there is none.
  FakePlayer* player(const std::string& name) const {
    for (FakePlayer* p : live)
      if (p->name == name) return p;
    return nullptr;
  }
  // Ends every sound as a finished effect does: idle, back at the start.
  void finishAll() {
    for (FakePlayer* p : live) {
      p->playing = false;
      p->mediaTime = 0;
    }
  }
  // The log since the last call.
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  // Players the manager still holds; it holds the only reference.
  std::vector<FakePlayer*> live;
  int32_t sfxVolume = 0;
  int32_t musicVolume = 0;

 private:
  static FakePlayer& as(const tqm::lang::DPtr<tqm::media::DPlayer>& player) {
    return static_cast<FakePlayer&>(*player);
  }
  static std::string narrowText(const tqm::lang::DPtr<tqm::lang::DString>& text) {
    std::string out;
    for (char16_t unit : text->view()) out += static_cast<char>(unit);
    return out;
  }
};

inline FakePlayer::FakePlayer(RecordingMedia& media, std::string name)
    : DPlayer(kKindWav, nullptr), m_media(media), name(std::move(name)) {
  m_media.live.push_back(this);
}

inline FakePlayer::~FakePlayer() {
  std::erase(m_media.live, this);
  m_media.log.push_back("drop " + name);
}

inline tqm::lang::DPtr<tqm::media::DPlayer> FakePlayer::start() {
  playing = true;
  mediaTime = 1;
  m_media.log.push_back("start " + name);
  return this;
}
