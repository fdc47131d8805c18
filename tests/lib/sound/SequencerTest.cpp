// The sequencer stepped tick by tick beside libxmp in its ProTracker mode. Where this player
// deliberately differs, the module avoids the difference or the test names it.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <sstream>
#include <string>

#include "MixerSupport.h"
#include "support/SoundFiles.h"
#include "sound/SoundModule.h"

namespace {

using namespace sound;
using namespace sound_test;

struct TrackState {
  uint32_t step;
  int volume;
};

struct TickState {
  uint32_t order;
  uint32_t row;
  uint32_t tick;
  std::vector<TrackState> tracks;
};

class Sequencer : public MixerFixture {
 protected:
  // This player's ticks, one snapshot per tick processed, until `ticks` or the song's end.
  std::vector<TickState> ours(const Bytes& image, size_t ticks) {
    open(16, 0);
    SoundModule module;
    EXPECT_EQ(module.load(image.data(), image.size(), false), kSoundOk);
    auto* channel = static_cast<ModChannel*>(system.getChannel(system.playMod(module, 0)));
    std::vector<TickState> states;
    uint32_t order = channel->order();
    uint32_t row = channel->row();
    uint8_t frame[2];
    while (states.size() < ticks && channel->isPlaying()) {
      uint32_t tickBefore = channel->tick();
      bool rowFrame = tickBefore == channel->speed();
      uint32_t playingOrder = channel->order();
      uint32_t playingRow = channel->row();
      system.mix(frame, sizeof(frame));
      if (!channel->isPlaying()) break;
      // A row was read when the position moved on; a pattern delay's row frames leave it.
      if (rowFrame && (channel->order() != playingOrder || channel->row() != playingRow)) {
        order = playingOrder;
        row = playingRow;
      }
      if (channel->tick() != tickBefore && channel->tick() != channel->speed()) {
        TickState state{order, row, channel->tick(), {}};
        for (uint32_t t = 0; t < channel->tracks(); ++t) {
          state.tracks.push_back({channel->track(t).step,
                                  static_cast<int>(channel->track(t).effectiveVolume.load())});
        }
        states.push_back(state);
      }
    }
    system.shutdown();
    return states;
  }

  // libxmp's ticks, its periods turned into this player's steps.
  std::vector<TickState> libxmp(const Bytes& image, size_t ticks, uint32_t tracks) {
    PeriodTables tables;
    tables.build(44100);
    xmp_context context = xmp_create_context();
    std::vector<TickState> states;
    if (xmp_load_module_from_memory(context, const_cast<uint8_t*>(image.data()),
                                    static_cast<long>(image.size())) == 0) {
      xmp_start_player(context, 44100, 0);
      xmp_set_player(context, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER);
      xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
      xmp_frame_info info;
      while (states.size() < ticks && xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &info);
        if (info.loop_count > 0) break;
        // During a pattern delay libxmp counts the row's ticks on; this player starts again.
        TickState state{static_cast<uint32_t>(info.pos), static_cast<uint32_t>(info.row),
                        static_cast<uint32_t>(info.frame % info.speed), {}};
        for (uint32_t t = 0; t < tracks; ++t) {
          const xmp_channel_info& c = info.channel_info[t];
          auto period = static_cast<uint32_t>(std::lround(c.period / 4096.0));
          state.tracks.push_back({period ? tables.stepAt(period) : 0, c.volume});
        }
        states.push_back(state);
      }
      xmp_end_player(context);
      xmp_release_module(context);
    }
    xmp_free_context(context);
    return states;
  }

  // The first difference, or an empty string. Steps may differ by the rounding of libxmp's
  // fractional finetune periods (under 0.5%).
  std::string compare(const Bytes& image, size_t ticks, uint32_t tracks = 4) {
    std::vector<TickState> a = ours(image, ticks);
    std::vector<TickState> b = libxmp(image, ticks, tracks);
    std::ostringstream out;
    if (a.size() != b.size()) out << "ticks: ours " << a.size() << ", libxmp " << b.size() << "; ";
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      const TickState& x = a[i];
      const TickState& y = b[i];
      std::ostringstream at;
      at << "tick " << i << " (order " << y.order << " row " << y.row << " tick " << y.tick << ")";
      if (x.order != y.order || x.row != y.row || x.tick != y.tick) {
        out << at.str() << ": ours at order " << x.order << " row " << x.row << " tick " << x.tick;
        return out.str();
      }
      for (uint32_t t = 0; t < tracks; ++t) {
        const TrackState& p = x.tracks[t];
        const TrackState& q = y.tracks[t];
        bool stepClose = std::abs(double(p.step) - q.step) <= 0.005 * std::max(p.step, q.step);
        if (!stepClose || p.volume != q.volume) {
          out << at.str() << " track " << t << ": step " << p.step << " vs " << q.step
              << ", volume " << p.volume << " vs " << q.volume;
          return out.str();
        }
      }
    }
    return out.str();
  }
};

// Long looped samples, so that no note ends while a test runs.
ModBuilder instruments(int tracks = 4) {
  ModBuilder builder(tracks);
  builder.sample(1, {squareWave(4000), 0, 48, 0, 2000});
  builder.sample(2, {squareWave(4000, 20), 5, 40, 0, 2000});
  builder.sample(3, {squareWave(4000, 12), 13, 64, 0, 2000});
  return builder;
}

struct Case {
  const char* effect;
  std::vector<std::pair<int, ModCell>> cells;  // (row, cell) on track 0 unless row >= 100
};

TEST_F(Sequencer, FollowsLibxmpEffectByEffect) {
  const std::vector<Case> cases = {
      {"notes with finetunes",
       {{0, {1, 428, 0, 0}}, {1, {2, 339, 0, 0}}, {2, {3, 226, 0, 0}}, {3, {1, 856, 0, 0}}}},
      {"arpeggio", {{0, {1, 428, 0x0, 0x47}}, {1, {0, 0, 0x0, 0x37}}}},
      {"portamento up and down", {{0, {2, 428, 0x1, 0x05}}, {1, {0, 0, 0x2, 0x09}}}},
      {"tone portamento",
       {{0, {1, 428, 0, 0}}, {1, {0, 320, 0x3, 0x08}}, {2, {0, 0, 0x3, 0}}, {3, {0, 0, 0x3, 0}}}},
      {"vibrato", {{0, {1, 428, 0x4, 0x48}}, {1, {0, 0, 0x4, 0}}, {2, {1, 214, 0x4, 0x2F}}}},
      {"tone portamento and volume slide",
       {{0, {1, 428, 0, 0}}, {1, {0, 500, 0x3, 0x10}}, {2, {0, 0, 0x5, 0x02}}}},
      {"vibrato and volume slide", {{0, {1, 428, 0x4, 0x35}}, {1, {0, 0, 0x6, 0x30}}}},
      {"volume slide", {{0, {1, 428, 0xA, 0x04}}, {1, {0, 0, 0xA, 0x40}}, {2, {0, 0, 0xA, 0}}}},
      {"sample offset", {{0, {1, 428, 0x9, 0x04}}, {1, {1, 428, 0x9, 0}}}},
      {"set volume", {{0, {1, 428, 0xC, 0x20}}, {1, {0, 0, 0xC, 0x00}}}},
      {"fine volume", {{0, {1, 428, 0xE, 0xA5}}, {1, {0, 0, 0xE, 0xB9}}}},
      {"note cut", {{0, {1, 428, 0xE, 0xC3}}}},
      {"speed", {{0, {1, 428, 0xF, 0x03}}, {2, {0, 0, 0xF, 0x08}}, {3, {0, 0, 0xF, 0x00}}}},
      {"tempo", {{0, {1, 428, 0xF, 0x7D}}, {1, {0, 0, 0xF, 0x40}}}},
      {"pattern break", {{0, {1, 428, 0, 0}}, {2, {0, 0, 0xD, 0x10}}}},
      {"position jump", {{0, {1, 428, 0, 0}}, {1, {0, 0, 0xB, 0x02}}}},
      {"pattern delay", {{0, {1, 428, 0, 0}}, {1, {0, 0, 0xE, 0xE2}}}},
      {"pattern loop", {{1, {1, 428, 0xE, 0x60}}, {3, {0, 0, 0xE, 0x62}}}},
  };
  for (const Case& c : cases) {
    ModBuilder builder = instruments();
    builder.orders({0, 1, 2});
    for (const auto& [row, cell] : c.cells) builder.cell(0, row, 0, cell);
    builder.cell(0, 0, 1, {3, 320, 0, 0});  // a second voice all along
    builder.cell(1, 0, 0, {2, 428, 0, 0});
    builder.cell(2, 0, 0, {1, 214, 0, 0});
    EXPECT_EQ(compare(builder.build(), 90), "") << c.effect;
  }
}

// Deviation: a vibrato command with a parameter restarts the waveform, where the reference
// players carry its position on until a new note.
TEST_F(Sequencer, VibratoWithAParameterRestartsItsWaveform) {
  ModBuilder builder = instruments();
  builder.cell(0, 0, 0, {1, 428, 0x4, 0x48}).cell(0, 1, 0, {0, 0, 0x4, 0x48});
  std::vector<TickState> ticks = ours(builder.build(), 8);
  ASSERT_EQ(ticks.size(), 8u);
  EXPECT_EQ(ticks[1].tracks[0].step, 776u);  // tick 1 of row 0: position 0, no offset yet
  EXPECT_NE(ticks[2].tracks[0].step, 776u);
  EXPECT_EQ(ticks[7].tracks[0].step, 776u);  // tick 1 of row 1: back at position 0
}

// Deviation: a delayed note starts one tick later than in the reference players (tick y + 1)
// and goes on from the sample position it had.
TEST_F(Sequencer, NoteDelayStartsOnTheTickAfterItsCount) {
  ModBuilder builder = instruments();
  builder.cell(0, 0, 0, {1, 428, 0, 0}).cell(0, 1, 0, {0, 320, 0xE, 0xD2});
  std::vector<TickState> ticks = ours(builder.build(), 12);
  ASSERT_EQ(ticks.size(), 12u);
  PeriodTables fresh;
  fresh.build(44100);
  EXPECT_EQ(ticks[8].tracks[0].step, fresh.step[428]);  // row 1, tick 2
  EXPECT_EQ(ticks[9].tracks[0].step, fresh.step[320]);  // row 1, tick 3
}

// Deviations: a set-volume command is not clamped to 64, and the last row of a song that does
// not loop is read but never heard.
TEST_F(Sequencer, SetVolumeIsNotClampedAndTheLastRowIsNotHeard) {
  ModBuilder builder = instruments();
  builder.cell(0, 0, 0, {1, 428, 0xC, 0x50});
  std::vector<TickState> ticks = ours(builder.build(), 64 * 6 + 10);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks[0].tracks[0].volume, 0x50);
  EXPECT_EQ(ticks.size(), 63u * 6);
  EXPECT_EQ(ticks.back().row, 62u);
}

}  // namespace
