#pragma once
// The probes detection runs, one per driver kind. Each fills `mode` only when it detects.
#include "Records.h"
#include "platform/window.h"

namespace display {

// HORZRES x VERTRES of the screen, 0 without a screen DC.
long screenArea();
// Fills `record` through the screen DC's escape when the driver says it supports that escape.
bool queryEscape(int escape, void* record, int size);

bool detectGdi(Mode& mode);
bool detectDriverVga(Mode& mode);
bool detectGapi(Mode& mode, HWND window);
bool detectDriverDirect(Mode& mode);
bool detectImageon100();
bool detectMediaQ(const Mode& mode);

}  // namespace display
