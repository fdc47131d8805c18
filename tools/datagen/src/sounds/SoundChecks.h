// The rules the game's sounds must keep: all 19 present under their exact names, formats the
// sound library plays, and sizes that let the sound cache hold all of them at once.
#pragma once

#include <array>
#include <string_view>

#include "DataSet.h"

namespace datagen {

// In the game's order; the music is a module, everything else a WAV effect or jingle.
inline constexpr std::array<std::string_view, 19> kSoundNames = {
    "snd_hit_01", "snd_hit_02",  "snd_bomb",  "snd_hit_ice", "snd_hit_db",
    "snd_hit_slime", "snd_tel",  "snd_no",    "snd_fire",    "game_start",
    "in_the_end", "intro",       "game_over", "menu_move",   "menu_ok",
    "menu_popup", "game1",       "game2",     "game3"};

inline constexpr size_t kMaxEffectBytes = 20000;
inline constexpr size_t kMaxTuneBytes = 45000;
inline constexpr size_t kSoundBudget = 480000;
inline constexpr double kMinTuneSeconds = 30;
inline constexpr int kMinEffectRate = 11025;
inline constexpr int kMaxEffectRate = 22050;

bool isTune(std::string_view name);

// Seconds a 4-track module plays from its first order until it ends or jumps back; negative when
// the bytes are not such a module.
double modPlaySeconds(const Bytes& module);

// Records every broken rule among the "snd/" entries of `data`.
void checkSounds(const DataSet& data, Report& report);

}  // namespace datagen
