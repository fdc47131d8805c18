#pragma once
// "gxdma.dll": copies between the memory buffer and the panel by DMA. Rectangles are in the
// panel memory's own layout.
#include "platform/wintypes.h"

using DmaCopyProc = BOOL (*)(int x, int y, int width, int height);  // DmaDRAMtoVRAM, DmaVRAMtoDRAM
using IsDMAReadyProc = BOOL (*)();
