/*
 * Checks that frame sizes in a parsed pack agree with one another and with the family's layout
 * numbers (unit, screen widths, menu, HUD and progress metrics), and reports each mismatch under
 * the pack entry name. The local Frames helper wraps the frame map: get returns null for an absent
 * frame, so every rule skips frames that are not there, and set lists only the contiguous members
 * name0..nameN-1. Each check function reads only the map and the family and adds failures, so they
 * do not depend on one another's order; required-frame and count problems are left to checkPack.
 */
#include "art/PackGeometry.h"

#include <algorithm>
#include <cmath>

#include "Themes.h"
#include "art/PackInventory.h"

namespace datagen::art {

namespace {

// Checks against frames that exist; a missing frame is already reported by checkPack.
class Frames {
 public:
  // Frames keeps references to the entry, the map and the report, so it must not outlive them;
  // every check builds it as a local.
  Frames(const std::string& entry, const FrameMap& frames, Report& report)
      : entry_(entry), frames_(frames), report_(report) {}

  const FrameRect* get(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
  }
  // The list stops at the first missing index, so frames after a gap get no size checks here.
  std::vector<std::string> set(const std::string& name) const {
    std::vector<std::string> out;
    for (int i = 0, n = setCount(frames_, name); i < n; ++i) out.push_back(name + std::to_string(i));
    return out;
  }
  void fail(const std::string& name, const std::string& rule) const { report_.fail(entry_, name, rule); }
  void size(const std::string& name, int w, int h, const std::string& why) const {
    // A frame that is absent is not checked; a present frame of the wrong size gets a message that
    // includes the reason text.
    if (const FrameRect* r = get(name); r && (r->w != w || r->h != h))
      fail(name, "is " + dims(*r) + ", must be " + std::to_string(w) + "x" + std::to_string(h) + " (" + why + ")");
  }
  static std::string dims(const FrameRect& r) { return std::to_string(r.w) + "x" + std::to_string(r.h); }

 private:
  const std::string& entry_;
  const FrameMap& frames_;
  Report& report_;
};

}  // namespace

void checkGameGeometry(const std::string& entry, const FrameMap& map, const Family& family, Report& report) {
  Frames f(entry, map, report);
  const int u = family.unit;
  // bl0's width is taken as the unit, so it must equal family.unit exactly.
  if (const FrameRect* bl0 = f.get("bl0"); bl0 && bl0->w != u)
    f.fail("bl0", "is " + std::to_string(bl0->w) + " wide; its width is the unit and must be " + std::to_string(u));
  std::vector<std::string> cells = {"bl0", "bl1"};
  // Every block set, bomb, teleport and s0- to s2- frame is added to the list of cells that must
  // be one unit square.
  for (const char* s : {"bl2", "bl3", "bl4", "bl5", "bl6", "bomb", "rbomb", "teleport", "s0-", "s1-", "s2-"})
    for (const auto& n : f.set(s)) cells.push_back(n);
  for (const auto& n : cells) f.size(n, u, u, "a cell is one unit square");
  // The painter centres every ball frame by the plain ball's radius.
  if (const FrameRect* plain = f.get("ball00"); plain && (plain->w != plain->h || plain->w % 2 == 0))
    f.fail("ball00", "must be an odd square, with a centre pixel");
  // All ball0 to ball4 frames must share ball00's size, since ball frames are centred by that one
  // radius.
  if (const FrameRect* plain = f.get("ball00"))
    for (int b = 0; b <= 4; ++b)
      for (const auto& n : f.set("ball" + std::to_string(b)))
        f.size(n, plain->w, plain->h, "balls share the size of ball00");

  for (int i = 0; i < 3; ++i) {
    const std::string pl = "pl" + std::to_string(i);
    const FrameRect* paddle = f.get(pl);
    if (!paddle) continue;
    // A paddle is accepted when w + 1 is within 1 px of its unit count times u; with u = 16, pl0
    // wants 37.12, so w may be 36 or 37.
    const double wanted = kPaddleUnits[i] * u;
    if (std::fabs(paddle->w + 1 - wanted) > 1.0)
      f.fail(pl, "width " + std::to_string(paddle->w) + " gives (w+1)/U = " +
                     std::to_string((paddle->w + 1.0) / u) + ", must be " + std::to_string(kPaddleUnits[i]));
    // f.get cannot be null here because set only lists frames that exist.
    for (const auto& n : f.set(pl + "g"))
      if (f.get(n)->w != paddle->w) f.fail(n, "antenna frames are as wide as their paddle");
    for (const auto& n : f.set(pl + "ce"))
      if (f.get(n)->w > paddle->w) f.fail(n, "paddle overlay wider than its paddle");
  }
  // The three antenna sets must have equally many frames because one counter steps all of them.
  const size_t antennaFrames = f.set("pl0g").size();
  for (const char* n : {"pl1g", "pl2g"})
    if (f.set(n).size() != antennaFrames) f.fail(n, "needs as many frames as pl0g (they share one counter)");

  // Integer half of the unit, so u = 15 requires a height of 7.
  if (const FrameRect* h = f.get("border-h"); h && h->h != u / 2)
    f.fail("border-h", "is " + std::to_string(h->h) + " high, must be half a unit (" + std::to_string(u / 2) + ")");
  if (const FrameRect* v = f.get("border-v"))
    for (const Size& screen : family.screens) {
      const int w = screen.w;
      // fieldX is the left edge of a ten-unit field centred on the screen; the wall needs w + 1 ≤
      // fieldX, so a 240 px screen with u = 20 allows at most 19 px.
      const int fieldX = (w - 10 * u) >> 1;
      if (v->w + 1 > fieldX)
        f.fail("border-v", "is " + std::to_string(v->w) + " wide; at screen width " + std::to_string(w) +
                               " the field starts at " + std::to_string(fieldX) + ", leaving no outer wall");
    }
  for (const auto& icon : kBonusIcons) {
    const char suffix = icon.back();
    // The last letter of the icon name picks the capsule; anything other than 'b' or 'g' falls
    // back to bonus_n0.
    const std::string body = suffix == 'b' ? "bonus_b0" : suffix == 'g' ? "bonus_g0" : "bonus_n0";
    const FrameRect* i = f.get(icon);
    const FrameRect* c = f.get(body);
    if (i && c && (i->w > c->w || i->h > c->h))
      f.fail(icon, "icon " + Frames::dims(*i) + " is larger than its capsule " + body + " " + Frames::dims(*c));
  }
}

void checkMenuGeometry(const std::string& entry, const FrameMap& map, const Family& family, Report& report) {
  Frames f(entry, map, report);
  // Button height, lamp insets and level info width come from the family's menu metrics.
  const auto menu = family.menu();
  for (const char* n : {"itemSteelL", "itemSteelC", "itemSteelR"})
    if (const FrameRect* r = f.get(n); r && r->h != menu.buttonHeight)
      f.fail(n, "button pieces are " + std::to_string(menu.buttonHeight) + " high");
  const FrameRect* left = f.get("itemSteelL");
  const FrameRect* mid = f.get("itemSteelC");
  if (const FrameRect* right = f.get("itemSteelR"); left && right && right->w != left->w)
    f.fail("itemSteelR", "must be as wide as itemSteelL (arrows assume equal caps)");
  if (f.set("itemLOn").size() != f.set("itemROn").size())
    f.fail("itemROn0..", "needs as many frames as itemLOn");
  // The lamp must fit the gap between ledInset and ledInnerInset, with 1 px to spare.
  if (const FrameRect* led = f.get("ledOff0"); led && led->w > menu.ledInnerInset - menu.ledInset - 1)
    f.fail("ledOff0", "lamp wider than the gap before the inner accents");
  for (const char* set : {"ledNone", "ledOn0-", "ledOn1-", "ledOn2-", "ledOn3-"}) {
    const FrameRect* top = f.get(std::string(set) + "2");
    const FrameRect* bottom = f.get(std::string(set) + "3");
    if (top && bottom && top->h != bottom->h)
      f.fail(std::string(set) + "3", "bottom accent must be as high as the top accent");
  }
  const FrameRect* arrow = f.get("itemLOn0");
  if (left && mid && arrow) {
    // The buttons sway along a sine around the screen centre and the arrows breathe out by
    // 1.5 arrow widths beyond their slots: all of it must stay on the screen.
    const int wL = left->w, wC = mid->w, wA = arrow->w;
    // radius is half the width of a left cap, a middle piece and two arrows.
    const int radius = (wL + wC + 2 * wA) / 2;
    auto swing = [&](int degrees) { return int(std::floor(radius * std::sin(degrees * M_PI / 180))); };
    // The three sample angles give sines of about 0.34, 0.98 and 0.64, so the 80° swing is
    // normally the widest.
    const int widest = std::max({swing(20), swing(80), swing(140)});
    for (const Size& screen : family.screens) {
      // The scale shrinks the swing so the widest offset fits within half the screen, then takes a
      // further 10% off; with radius 100 (widest 98) on a 320 px screen this gives (1 −
      // 98/160)·0.9 ≈ 0.35.
      const float scale = (1.0f - float(widest) / float(screen.w / 2)) * 0.9f;
      // Six angles 60° apart (20, 80, ..., 320) are sampled around the swing.
      for (int a = 20; a < 360; a += 60) {
        const int buttonX = int(scale * float(swing(a)) + float(screen.w / 2)) - wL - wC;
        // The button spans 2·wL + 2·wC from buttonX, and an arrow may breathe out to 2.5 arrow
        // widths beyond either side.
        if (buttonX - 2.5 * wA < 0 || buttonX + 2 * wL + 2 * wC + 2.5 * wA > screen.w)
          f.fail("itemLOn0", "the swaying menu runs off a " + std::to_string(screen.w) + " px screen at " +
                                 std::to_string(a) + " degrees");
      }
    }
  }
  // Ten steps, each with a 2 px gap, must fit within the button's full width less 20 px.
  if (const FrameRect* step = f.get("progressStep"); step && left && mid &&
                                                     10 * (step->w + 2) > 2 * left->w + 2 * mid->w - 20)
    f.fail("progressStep", "ten volume steps do not fit the button");
}

void checkPanelGeometry(const std::string& entry, const FrameMap& map, const Family& family, Report& report) {
  Frames f(entry, map, report);
  const auto hud = family.hud();
  const FrameRect* c0 = f.get("c0");
  // Every digit frame must share c0's width because the digits are drawn at that pitch.
  for (const auto& n : f.set("c"))
    if (c0 && f.get(n)->w != c0->w) f.fail(n, "digits share the width of c0 (their pitch)");
  if (const FrameRect* speed = f.get("speedLed"); speed && speed->w % 4 != 0)
    f.fail("speedLed", "width must divide into four quarters");
  const FrameRect* time = f.get("timeLed");
  // The time lamp must end before the auto lamp starts.
  if (time && hud.autoLed.x - hud.timeLed.x < time->w) f.fail("timeLed", "overlaps the auto lamp");
  // Level box frames are 14 px wider than the menu's levelInfoWidth.
  const int infoWidth = family.menu().levelInfoWidth + 14;
  for (const auto& n : f.set("levInfo"))
    if (f.get(n)->w != infoWidth) f.fail(n, "level box frames are " + std::to_string(infoWidth) + " wide");
  if (const FrameRect* bottom = f.get("levInfo2"); bottom && c0)
    for (const auto& d : hud.levelDigits)
      if (d.x + c0->w > bottom->w || d.y + c0->h > bottom->h) f.fail("levInfo2", "level digit slot outside the frame");
  if (const FrameRect* panel = f.get("panel")) {
    if (panel->h < hud.pauseRect[3]) f.fail("panel", "lower than the pause button's tap zone");
    if (c0 && (panel->h < hud.score.y + c0->h || panel->w < hud.score.x + c0->w))
      f.fail("panel", "score digits run off the panel");
  }
}

void checkProgressGeometry(const std::string& entry, const FrameMap& map, const Family& family, Report& report) {
  Frames f(entry, map, report);
  const auto p = family.progress();
  const FrameRect* bar = f.get("progressBar");
  const FrameRect* off = f.get("progressBarOff");
  const FrameRect* on = f.get("progressBarOn");
  // If any of the three frames is missing, the checks are skipped; checkPack reports the missing
  // frames.
  if (!bar || !off || !on) return;
  // The wider of the off and on segments is used so that both fit.
  const int segment = std::max(off->w, on->w);
  const int last = zelvar::kProgressSegments - 1;
  // The bar must hold a firstX margin on both sides, the last segment's start and one segment;
  // firstX 4, stepX 10, ten segments and width 8 need 8 + 90 + 8 = 106.
  if (bar->w < 2 * p.firstX + last * p.stepX + segment)
    f.fail("progressBar", "narrower than " + std::to_string(2 * p.firstX + last * p.stepX + segment) +
                              " (segments at " + std::to_string(p.firstX) + " + i x " + std::to_string(p.stepX) + ")");
  // Off segments sit at row segY[1] and on segments at segY[2], and both must end within the bar's
  // height.
  if (bar->h < p.segY[1] + off->h) f.fail("progressBarOff", "reaches below the bar");
  if (bar->h < p.segY[2] + on->h) f.fail("progressBarOn", "reaches below the bar");
}

void checkBackGeometry(const std::string& entry, const FrameMap& map, Report& report) {
  Frames f(entry, map, report);
  // The menu theme is checked first, then one set per level theme.
  std::vector<std::string> sets = {std::string(kMenuTheme)};
  for (auto t : kLevelThemes) sets.emplace_back(t);
  for (const auto& s : sets) {
    const FrameRect* first = f.get(s + "0");
    if (!first) continue;
    if (first->h < 16) f.fail(s + "0", "strip tiles must be at least 16 high");
    // Every frame of a strip set must match frame 0 exactly, because strips are built at frame 0's
    // size.
    for (const auto& n : f.set(s))
      if (f.get(n)->w != first->w || f.get(n)->h != first->h) f.fail(n, "differs in size from " + s + "0");
  }
}

}  // namespace datagen::art
