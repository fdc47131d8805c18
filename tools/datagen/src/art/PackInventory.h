// The frames each pack must hold, as the game asks for them.
#pragma once

#include <string>
#include <vector>

#include "art/PackRules.h"

namespace datagen::art {

// Names of the bonus icons in bonus-kind order; the suffix picks the capsule body.
inline const std::vector<std::string> kBonusIcons = {
    "ghost_b", "fire_g", "ice_g", "glue_n", "speed-down_n", "speed-up_n", "shrink_b", "enlarge_g",
    "3balls_g", "net_g", "auto_n", "clock_n", "radio_n", "mine_g", "gun_g"};

// Background creatures; each also exists mirrored with a leading "_".
inline const std::vector<std::string> kCreatures = {"bati", "fish", "fish_a", "fish_b", "fish_c"};

// Paddle widths in cells, by size step.
inline constexpr double kPaddleUnits[3] = {2.32, 3.0, 4.0};

// What the help and about pages show their pictures on: the framed page's black.
inline constexpr Rgb kPageBackdrop = {0, 0, 0};

// The frames of a pack (archive name, with or without its family folder) that the game copies
// onto its key colour for the help and about pages; empty for the other packs.
const std::vector<std::string>& keyedCopies(const std::string& pack);

std::vector<FrameRule> gamePackRules();
std::vector<FrameRule> menuPackRules();
std::vector<FrameRule> panelPackRules();
std::vector<FrameRule> progressPackRules();
// The menu background "water", the bubbles and one set per level theme, all strips opaque.
std::vector<FrameRule> backPackRules();

}  // namespace datagen::art
