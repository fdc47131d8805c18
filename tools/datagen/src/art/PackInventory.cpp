/*
 * Lists the frames each pack must hold, as FrameRule values that checkPack compares against a
 * parsed pack, and which frames the game copies onto its key colour for each pack. Single frames
 * and numbered sets are declared with a lower bound, an optional upper bound and an optional
 * opaque flag; opaque frames are later checked for transparent or key-colour pixels. Set names and
 * bounds must agree with the frames that the art drawers produce, for example the six info frames
 * drawn for the menu pack.
 */
#include "art/PackInventory.h"

#include <iterator>

#include "Themes.h"
#include "zelvar/menus/HelpCopies.h"

namespace datagen::art {

// The lists are function statics built once and returned by reference. Matching by the end of the
// path accepts the archive name with or without its family folder, and any other pack gets the
// empty list.
const std::vector<std::string>& keyedCopies(const std::string& pack) {
  static const std::vector<std::string> game(std::begin(zelvar::kHelpGameCopies),
                                             std::end(zelvar::kHelpGameCopies));
  static const std::vector<std::string> menu = {zelvar::kHelpMenuCopy};
  static const std::vector<std::string> none;
  if (pack.ends_with("img/game.pack")) return game;
  if (pack.ends_with("img/menu.pack")) return menu;
  return none;
}

std::vector<FrameRule> gamePackRules() {
  const bool opaque = true;
  std::vector<FrameRule> r = {
      single("bl0", opaque), single("bl1", opaque),
      frameSet("bl2", 1, 12, opaque), frameSet("bl3", 1, 16, opaque), frameSet("bl4", 1, 20, opaque),
      frameSet("bl5", 1, 24, opaque), frameSet("bl6", 1, 28, opaque),
      frameSet("bomb", 1, kMaxSetFrames, opaque), frameSet("rbomb", 1, kMaxSetFrames, opaque),
      frameSet("teleport", 2), frameSet("s0-", 2), frameSet("s1-", 2), frameSet("s2-", 2),
      frameSet("ball0", 1), frameSet("ball1", 1), frameSet("ball2", 1), frameSet("ball3", 1),
      frameSet("ball4", 1), frameSet("mine", 1), frameSet("rocket", 2), frameSet("ball_tf", 3),
      frameSet("ball_it", 3), frameSet("track", 1), frameSet("pls", 3), frameSet("pl", 3, 3),
      frameSet("pl0g", 1), frameSet("pl1g", 1), frameSet("pl2g", 1),
      frameSet("pl0ce", 3), frameSet("pl1ce", 3), frameSet("pl2ce", 3),
      frameSet("plxle", 2), frameSet("plxre", 2), frameSet("gun_stv", 1),
      frameSet("gun_rstatic", 1), frameSet("gun_lstatic", 1),
      frameSet("bonus_b", 1), frameSet("bonus_n", 1), frameSet("bonus_g", 1),
      single("antenna"), frameSet("fx_expl", 1), frameSet("fx_bl_db", 1), frameSet("fx_ice_db", 1),
      frameSet("fx_tel", 1), frameSet("bubble", 5),
      single("border-h", opaque), single("border-v", opaque), single("borderV", opaque)};
  // Each bonus icon is one frame; its size against its capsule is checked separately in
  // checkGameGeometry.
  for (const auto& icon : kBonusIcons) r.push_back(single(icon));
  // Every creature needs a set of at least one frame, and so does its mirrored copy with the
  // leading "_".
  for (const auto& c : kCreatures) {
    r.push_back(frameSet(c, 1));
    r.push_back(frameSet("_" + c, 1));
  }
  return r;
}

std::vector<FrameRule> menuPackRules() {
  const bool opaque = true;
  // The info decoration needs two to six pieces; drawMenuPack draws info0 to info5.
  return {single("itemSteelL", opaque), single("itemSteelC", opaque), single("itemSteelR", opaque),
          frameSet("itemLOn", 1), frameSet("itemROn", 1), frameSet("ledOff", 1),
          frameSet("ledNone", 4), frameSet("ledOn0-", 4), frameSet("ledOn1-", 4),
          frameSet("ledOn2-", 4), frameSet("ledOn3-", 4), frameSet("info", 2, 6),
          single("infoScroll"), single("infoScrollLU"), single("infoScrollLD"),
          single("infoScrollLL"), single("infoScrollLR"), single("progressStep", opaque),
          single("softLeft"), single("softRight"), single("border-lt", opaque),
          single("border-rt", opaque), single("hlp0")};
}

std::vector<FrameRule> panelPackRules() {
  // The digits c must be exactly ten frames and levInfo exactly three.
  return {single("panel", true), single("speedLed"), single("autoLed"), single("timeLed"),
          frameSet("c", 10, 10), frameSet("levInfo", 3, 3)};
}

std::vector<FrameRule> progressPackRules() {
  return {single("progressBar"), single("progressBarOff"), single("progressBarOn")};
}

std::vector<FrameRule> backPackRules() {
  // Bubbles are not opaque, but the menu water and every level theme strip must be.
  std::vector<FrameRule> r = {frameSet("bubble", 1),
                              frameSet(std::string(kMenuTheme), 1, kMaxSetFrames, true)};
  for (auto theme : kLevelThemes) r.push_back(frameSet(std::string(theme), 1, kMaxSetFrames, true));
  return r;
}

}  // namespace datagen::art
