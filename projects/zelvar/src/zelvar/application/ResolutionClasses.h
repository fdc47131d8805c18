#pragma once
// Layout constants per screen class, shared by the game and its data generator: the data is drawn
// to fit exactly these numbers, so both must read them from here.

namespace zelvar {

struct Point {
  int x;
  int y;
};

// A supported physical screen size, the archive folder of its images and the logical size that
// picks the menu class (width) and the HUD class (height).
struct ResolutionFamily {
  int width;
  int height;
  const char* folder;  // PATH prefix, with its trailing "/"
  int logicalWidth;
  int logicalHeight;
  int fontHeight;  // line height of the bitmap font in that folder
};

inline constexpr ResolutionFamily kResolutionFamilies[] = {
    {240, 320, "r240/", 240, 240, 12}, {480, 640, "r480/", 480, 480, 24},
    {480, 800, "r480/", 480, 480, 24}, {320, 240, "r208/", 240, 208, 10},
    {640, 480, "r352/", 352, 352, 18}, {800, 480, "r352/", 352, 352, 18},
    {176, 220, "r176/", 176, 176, 9},
};

// Null for a physical size without a resolution file.
constexpr const ResolutionFamily* findResolutionFamily(int width, int height) {
  for (const auto& f : kResolutionFamilies)
    if (f.width == width && f.height == height) return &f;
  return nullptr;
}

// Menu-side values chosen by the logical width.
struct MenuClass {
  int menuTextOffset;
  int buttonHeight;  // 2 x menuTextOffset: every steel button piece is this high
  int ledInset;
  int ledInnerInset;
  int ledMiddleGap;
  int levelInfoWidth;
  int lineGap;  // extra pixels between text-page lines
  // How far the menus' focus line sits above its usual place: on a short screen three buttons
  // then fit above the soft keys.
  int focusLift = 0;
};

constexpr MenuClass menuClass(int logicalWidth) {
  switch (logicalWidth) {
    case 176: return {11, 22, 3, 14, 8, 86, 0, 22};
    case 352:
    case 420: return {16, 32, 4, 14, 8, 150, 5};
    case 480: return {22, 44, 4, 14, 8, 200, 5};
    default: return {11, 22, 3, 14, 8, 86, 1};
  }
}

// The framed pages of a layout class, chosen by the logical width. Anchors place the frame
// decoration pieces "info0".."info5" (see decorationFromRight/Bottom); corners are the frame's
// and the text area's top-left and bottom-right, the latter from the screen's bottom-right. No
// decoration piece reaches into the text area: the title plate (2) ends above it, the bottom
// plate (5) starts below it, across the frame's lower edge.
struct FrameLayout {
  Point anchors[6];
  Point frameCorners[2];
  Point textCorners[2];
  int titleFromRight;  // title centre x = screen width - this
  int titleY;
  int softKeyLabelX;  // 0: the defaults (40 and -39)
  int softKeyLabelY;
};

constexpr bool decorationFromRight(int piece) { return piece == 2 || piece == 3 || piece == 5; }
constexpr bool decorationFromBottom(int piece) { return piece >= 4; }

constexpr FrameLayout frameLayout(int logicalWidth) {
  switch (logicalWidth) {
    case 176:
      return {{{12, 17}, {31, 22}, {-119, 10}, {-22, 0}, {0, -97}, {-106, -53}},
              {{15, 22}, {-20, -40}},
              {{24, 40}, {-23, -55}},
              71, 23, 0, 0};
    case 208:
      return {{{10, 17}, {44, 22}, {-138, 7}, {-10, 14}, {-12, -97}, {-114, -38}},
              {{15, 22}, {-10, -30}},
              {{21, 46}, {-14, -40}},
              84, 25, 0, 0};
    case 352:
    case 420:
      return {{{26, 25}, {64, 34}, {-236, 10}, {-40, -10}, {0, -185}, {-210, -78}},
              {{32, 35}, {-35, -70}},
              {{40, 66}, {-40, -80}},
              142, 37, 80, -16};
    case 480:
      return {{{30, 30}, {102, 40}, {-289, 10}, {-36, 20}, {-10, -240}, {-255, -113}},
              {{45, 50}, {-45, -90}},
              {{55, 90}, {-55, -115}},
              180, 45, 80, -16};
    default:
      return {{{23, 15}, {59, 20}, {-163, 5}, {-35, 8}, {0, -136}, {-138, -62}},
              {{28, 24}, {-35, -52}},
              {{32, 50}, {-38, -64}},
              108, 22, 0, 0};
  }
}

// HUD positions relative to the panel's top-left, chosen by the logical height.
struct HudClass {
  Point autoLed;
  Point timeLed;
  Point score;  // the last score digit
  Point speedLed;
  int pauseRect[4];  // left inset from the panel's right, top, right inset, bottom
  Point levelDigits[2];  // tens and units, relative to the frame "levInfo2"
};

constexpr HudClass hudClass(int logicalHeight) {
  switch (logicalHeight) {
    // The score's last digit ends three pixels short of the pause button, room for its recess.
    case 176: return {{86, 8}, {78, 8}, {152, 11}, {17, 6}, {15, 10, 4, 25}, {{72, 6}, {81, 6}}};
    case 208: return {{101, 9}, {91, 9}, {183, 14}, {22, 9}, {14, 13, 3, 28}, {{72, 6}, {81, 6}}};
    case 352:
    case 420:
      return {{170, 16}, {153, 16}, {309, 22}, {34, 12}, {20, 20, 0, 50}, {{66, 2}, {82, 2}}};
    case 480:
      return {{232, 19}, {210, 19}, {421, 34}, {50, 16}, {33, 30, 6, 66}, {{141, 13}, {161, 13}}};
    default:
      return {{116, 10}, {106, 10}, {210, 17}, {24, 8}, {17, 15, 4, 33}, {{72, 6}, {81, 6}}};
  }
}

// The loading screen's seven-segment bar: segment i at firstX + i x stepX from the bar's left;
// segY[1] and segY[2] lift the unlit and lit segment frames from the bar's top.
struct ProgressBarLayout {
  int firstX;
  int stepX;
  int segY[3];
};

inline constexpr int kProgressSegments = 7;

constexpr ProgressBarLayout progressBarLayout(int logicalWidth) {
  if (logicalWidth == 480) return {48, 32, {0, 25, 10}};
  return {24, 16, {0, 12, 5}};
}

}  // namespace zelvar
