#pragma once
// A game pack made in a test: every frame play draws, each set with the fewest frames it may
// have, all cut from one grey square; and 40 x 40 touch-button images.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FlowFixture.h"

namespace zelvar::test {

// Frame sets and their sizes: name -> frame count; a count of 0 is a single frame of that name.
inline std::map<std::string, int> fullPack() {
  std::map<std::string, int> frames;
  for (const char* set : {"bati", "_bati", "fish", "_fish", "fish_a", "_fish_a", "fish_b",
                          "_fish_b", "fish_c", "_fish_c", "ball0", "ball1", "ball2", "ball3",
                          "ball4", "mine", "track", "pl0g", "pl1g", "pl2g", "gun_stv",
                          "gun_rstatic", "gun_lstatic", "bl2", "bl3", "bl4", "bl5", "bl6", "bomb",
                          "rbomb", "bonus_b", "bonus_n", "bonus_g", "fx_expl", "fx_bl_db",
                          "fx_ice_db", "fx_tel"})
    frames[set] = 1;
  for (const char* set : {"rocket", "plxle", "plxre", "teleport", "s0-", "s1-", "s2-"})
    frames[set] = 2;
  for (const char* set : {"ball_tf", "ball_it", "pls", "pl", "pl0ce", "pl1ce", "pl2ce"})
    frames[set] = 3;
  for (const char* single :
       {"bl0", "bl1", "ghost_b", "fire_g", "ice_g", "glue_n", "speed-down_n", "speed-up_n",
        "shrink_b", "enlarge_g", "3balls_g", "net_g", "auto_n", "clock_n", "radio_n", "mine_g",
        "gun_g"})
    frames[single] = 0;
  return frames;
}

// Every frame a 22 x 22 square of the pack image, except the ball's 7 x 7.
inline std::string descriptorOf(const std::map<std::string, int>& frames) {
  std::string text;
  auto line = [&](const std::string& name) {
    const int size = name == "ball00" ? 7 : 22;
    text += name + ";0;0;" + std::to_string(size) + ";" + std::to_string(size) + "\n";
  };
  for (const auto& [name, count] : frames) {
    if (count == 0) line(name);
    for (int i = 0; i < count; ++i) line(name + std::to_string(i));
  }
  return text;
}

// The pack image and the touch-button images, as archive entries.
inline void addSyntheticPackImages(std::vector<std::pair<std::string, std::string>>& entries) {
  entries.emplace_back("img/play.pack.png", plainPng(22, 22, 0xFF808080));
  for (const char* button : {"but_launch", "but_pause", "but_radio_l", "but_radio_r"})
    entries.emplace_back(std::string(button) + ".png", plainPng(40, 40, 0x80FFFFFF));
}

// Serves `frames` as the game pack beside the archive and loads the play images from it.
inline void loadSyntheticPack(const TempProgramFolder& folder,
                              const std::map<std::string, int>& frames) {
  folder.writeFile("img/play.pack.txt", descriptorOf(frames));
  Game::s_gamePack = new ImageManager(u"img/play.pack");
  loadPlayImages();
}

}  // namespace zelvar::test
