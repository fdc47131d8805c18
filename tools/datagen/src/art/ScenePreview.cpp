/*
 * Composes mock screens from built packs, so the art can be judged in context. writeScenePreview
 * lays out a playing field with background, walls, a fixed brick pattern, paddle, balls, a bonus
 * and the HUD panel. writeMenuPreview lays out a menu with framed buttons in their LED states.
 * Both use the family's first screen size and look frames up by name; an absent frame draws
 * nothing and measures as a zero rectangle. Each composed surface is encoded as PNG and written to
 * the given file.
 */
#include "art/ScenePreview.h"

#include <cmath>
#include <fstream>

namespace datagen::art {

namespace {

// The clip limits drawing to the frame's size at (x, y), and the pack image is offset by the
// frame's origin, so only that frame is copied. Unknown names are skipped.
void blit(cairo_t* cr, const BuiltPack& pack, const std::string& name, double x, double y) {
  auto it = pack.frames.find(name);
  if (it == pack.frames.end()) return;
  const FrameRect& r = it->second;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, r.w, r.h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, pack.image.get(), x - r.x, y - r.y);
  cairo_paint(cr);
  cairo_restore(cr);
}

const FrameRect& rectOf(const BuiltPack& pack, const std::string& name) {
  // Absent frames give this zero rectangle. The tiling loops step by max(1, ...) so that a zero
  // width or height still advances.
  static const FrameRect none{};
  auto it = pack.frames.find(name);
  return it == pack.frames.end() ? none : it->second;
}

}  // namespace

void writeScenePreview(const std::filesystem::path& file, const Family& family, const BuiltPack& game,
                       const BuiltPack& back, const BuiltPack& panel, const std::string& theme) {
  const Size screen = family.screens.front();
  // The field is ten units wide and centred horizontally, with >> 1 halving the leftover width. It
  // starts half a unit below the top.
  const int u = family.unit, fieldX = (screen.w - 10 * u) >> 1, fieldY = u / 2;
  Surface s = newSurface(screen.w, screen.h);
  paintOn(s.get(), [&](cairo_t* cr) {
    const FrameRect& tile = rectOf(back, theme + "0");
    for (int y = 0; y < screen.h; y += std::max(1, tile.h))
      for (int x = 0; x < screen.w; x += std::max(1, tile.w)) blit(cr, back, theme + "0", x, y);
    const FrameRect& wall = rectOf(game, "border-v");
    const FrameRect& outer = rectOf(game, "borderV");
    for (int y = 0; y < screen.h; y += std::max(1, wall.h)) {
      blit(cr, game, "border-v", fieldX - wall.w, y);
      blit(cr, game, "border-v", fieldX + 10 * u, y);
      // Outer border tiles repeat outward from each wall to the screen edges. The left loop
      // continues while x > -outer.w, so a tile that is only partly on screen at the left is still
      // drawn.
      for (int x = fieldX - wall.w - outer.w; x > -outer.w; x -= outer.w) blit(cr, game, "borderV", x, y);
      for (int x = fieldX + 10 * u + wall.w; x < screen.w; x += outer.w) blit(cr, game, "borderV", x, y);
    }
    for (int x = 0; x < screen.w; x += std::max(1, rectOf(game, "border-h").w)) blit(cr, game, "border-h", x, 0);
    // Each row has ten columns, one character per cell. The chain below maps each character to a
    // frame name, and characters it does not map leave the cell empty.
    const char* rows[6] = {"HH1bb1bbHH", "22334455bb", "6666aa2222", "x.T.B.G.y.", "2222..3333", "..z....T.."};
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 10; ++c) {
        const char k = rows[r][c];
        std::string name = k == 'H' ? "bl1" : k == '1' ? "bl0" : k == 'b' ? "bl20" : k == 'a' ? "bl21"
                         : k >= '2' && k <= '6' ? std::string("bl") + k + "0" : k == 'x' ? "s0-0"
                         : k == 'y' ? "s1-3" : k == 'z' ? "s2-0" : k == 'T' ? "teleport1"
                         : k == 'B' ? "bomb0" : k == 'G' ? "rbomb0" : "";
        if (!name.empty()) blit(cr, game, name, fieldX + c * u, fieldY + r * u);
      }
    // The paddle sits one and a quarter units above the top of the HUD panel, which is anchored to
    // the screen bottom.
    const int paddleY = (screen.h - rectOf(panel, "panel").h) - u / 4 - u;
    const FrameRect& pl = rectOf(game, "pl1");
    const int px = fieldX + 4 * u;
    blit(cr, game, "pl1", px, paddleY);
    // The underglow is centred horizontally under the paddle and starts at the paddle's bottom
    // edge.
    blit(cr, game, "pl1ce0", px + (pl.w - rectOf(game, "pl1ce0").w) / 2, paddleY + pl.h);
    const FrameRect& ball = rectOf(game, "ball00");
    // The ball is centred on the paddle and rests 1 px above it.
    blit(cr, game, "ball00", px + pl.w / 2 - ball.w / 2, paddleY - ball.h - 1);
    blit(cr, game, "ball20", fieldX + 3 * u, fieldY + 7 * u);
    blit(cr, game, "ball_tf0", fieldX + 3 * u + 4, fieldY + 7 * u + 5);
    blit(cr, game, "bonus_g0", fieldX + 6 * u, fieldY + 8 * u);
    const FrameRect& cap = rectOf(game, "bonus_g0");
    const FrameRect& icon = rectOf(game, "3balls_g");
    // The icon is centred inside the bonus capsule using the difference of the two frame sizes.
    blit(cr, game, "3balls_g", fieldX + 6 * u + (cap.w - icon.w) / 2, fieldY + 8 * u + (cap.h - icon.h) / 2);
    blit(cr, game, "fish0", fieldX + 7 * u, fieldY + 6.5 * u);
    const FrameRect& p = rectOf(panel, "panel");
    const int panelX = (screen.w - p.w) / 2, panelY = screen.h - p.h;
    blit(cr, panel, "panel", panelX, panelY);
    const auto hud = family.hud();
    blit(cr, panel, "speedLed", panelX + hud.speedLed.x, panelY + hud.speedLed.y);
    blit(cr, panel, "autoLed", panelX + hud.autoLed.x, panelY + hud.autoLed.y);
    const int pitch = rectOf(panel, "c0").w;
    const char* score = "12340";
    // Digits are placed right to left. i = 0 puts the last character, '0', at hud.score, and each
    // further digit sits one c0 width to the left, so the panel reads 12340.
    for (int i = 0; i < 5; ++i)
      blit(cr, panel, std::string("c") + score[4 - i], panelX + hud.score.x - i * pitch, panelY + hud.score.y);
  });
  std::ofstream(file, std::ios::binary) << encodePng(s.get());
}

void writeMenuPreview(const std::filesystem::path& file, const Family& family, const BuiltPack& menu,
                      const BuiltPack& game, const BuiltPack& back) {
  const Size screen = family.screens.front();
  const auto mc = family.menu();
  Surface s = newSurface(screen.w, screen.h);
  paintOn(s.get(), [&](cairo_t* cr) {
    const FrameRect& tile = rectOf(back, "water0");
    for (int y = 0; y < screen.h; y += std::max(1, tile.h))
      for (int x = 0; x < screen.w; x += std::max(1, tile.w)) blit(cr, back, "water0", x, y);
    const FrameRect& h = rectOf(game, "border-h");
    const FrameRect& v = rectOf(game, "border-v");
    for (int x = 0; x < screen.w; x += std::max(1, h.w)) {
      blit(cr, game, "border-h", x, 0);
      blit(cr, game, "border-h", x, screen.h - h.h);
    }
    for (int y = 0; y < screen.h; y += std::max(1, v.h)) {
      blit(cr, game, "border-v", 0, y);
      blit(cr, game, "border-v", screen.w - v.w, y);
    }
    blit(cr, menu, "border-lt", 0, 0);
    blit(cr, menu, "border-rt", screen.w - rectOf(menu, "border-rt").w, 0);
    const int wL = rectOf(menu, "itemSteelL").w, wC = rectOf(menu, "itemSteelC").w, hL = mc.buttonHeight;
    const int buttonW = 2 * wL + 2 * wC;
    // This offset puts the lower LED row flush with the button's bottom edge.
    const int lowerY = hL - rectOf(menu, "ledNone2").h;
    auto button = [&](int x, int y, const std::string& set) {
      blit(cr, menu, "itemSteelL", x, y);
      blit(cr, menu, "itemSteelC", x + wL, y);
      blit(cr, menu, "itemSteelC", x + wL + wC, y);
      blit(cr, menu, "itemSteelR", x + wL + 2 * wC, y);
      auto pair = [&](const std::string& name, int inset, int py) {
        const int w = rectOf(menu, name).w;
        blit(cr, menu, name, x + inset, y + py);
        blit(cr, menu, name, x + buttonW - w - inset, y + py);
      };
      // The ledOff state shows only the outer pair. Every other set draws frames 0 to 3: the outer
      // pair, two middle pieces over the centre slices, and the upper and lower inner pairs.
      if (set == "ledOff") {
        pair("ledOff0", mc.ledInset, 0);
        return;
      }
      pair(set + "0", mc.ledInset, 0);
      blit(cr, menu, set + "1", x + wL + mc.ledMiddleGap, y);
      blit(cr, menu, set + "1", x + wL + mc.ledMiddleGap + wC, y);
      pair(set + "2", mc.ledInnerInset, 0);
      pair(set + "3", mc.ledInnerInset, lowerY);
    };
    const char* sets[] = {"ledOn0-", "ledOff", "ledNone", "ledOn2-", "ledOff"};
    // The five buttons are spaced 1.5 button heights apart, and the block starts two spacings
    // above the screen's middle.
    const int top = screen.h / 2 - 2 * (hL + hL / 2);
    for (int i = 0; i < 5; ++i) {
      // Each button shifts sideways by sin(20 + 60i degrees) times 12% of the button width. For i
      // = 0 that is about 0.34 * 0.12, roughly 4% of buttonW.
      const int x = (screen.w - buttonW) / 2 + int(std::lround(std::sin((20 + 60 * i) * M_PI / 180) * buttonW * 0.12));
      const int y = top + i * (hL + hL / 2);
      button(x, y, sets[i]);
      // Only the first button gets the side items and the info scroll centred just below it.
      if (i == 0) {
        const FrameRect& a = rectOf(menu, "itemLOn0");
        blit(cr, menu, "itemLOn0", x - a.w, y);
        blit(cr, menu, "itemROn0", x + buttonW, y);
        const FrameRect& d = rectOf(menu, "infoScrollLD");
        blit(cr, menu, "infoScrollLD", x + buttonW / 2 - d.w / 2, y + hL + 1);
      }
    }
    const FrameRect& sl = rectOf(menu, "softLeft");
    blit(cr, menu, "softLeft", 0, screen.h - sl.h);
    blit(cr, menu, "softRight", screen.w - rectOf(menu, "softRight").w, screen.h - sl.h);
  });
  std::ofstream(file, std::ios::binary) << encodePng(s.get());
}

}  // namespace datagen::art
