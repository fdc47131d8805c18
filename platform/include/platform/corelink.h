#pragma once
// "CoreLinkLib.dll": the graphics chip's overlay. One overlay shows one surface on the panel,
// in the panel memory's own layout; pixels written between SetupMemoryTransfer and
// TerminateMemoryTransfer reach the panel when the transfer ends.
#include "platform/wintypes.h"

using AtiSurface = struct AtiSurface__*;

using AtiVoidProc = BOOL (*)();  // ProcessAttach, ProcessDetach, AllocOverlay, ReleaseOverlay, TerminateMemoryTransfer
using AtiAllocateSurfaceProc = BOOL (*)(AtiSurface* surface, DWORD width, DWORD height);
using AtiDestroySurfaceProc = BOOL (*)(AtiSurface surface);
// Sides are given twice, source in the high half and shown in the low half; format 8 is RGB565.
using AtiSetupOverlayProc = BOOL (*)(AtiSurface surface, DWORD sourceOffset, DWORD widths,
                                     DWORD heights, DWORD flags, DWORD format);
using AtiSetOverlayPosProc = BOOL (*)(int x, int y);
using AtiSetOverlayOnOffProc = BOOL (*)(BOOL on);
using AtiWaitCompleteProc = BOOL (*)(DWORD timeoutMilliseconds);  // TRUE when the chip is idle
using AtiSetupMemoryTransferProc = void* (*)(AtiSurface surface);  // the surface's pixels
