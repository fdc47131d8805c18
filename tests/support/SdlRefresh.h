#pragma once
// How often the SDL window looks at a panel the program writes directly, in milliseconds.
inline constexpr int kSdlRefreshMilliseconds = 16;
