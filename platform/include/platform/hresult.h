/*
 * Gives the component libraries one result type with a success code, four failure codes, and sign
 * tests that every caller uses instead of comparing codes.
 */
#pragma once
// Result codes of the platform's component-style libraries: negative means failure.
#include "platform/wintypes.h"

using HRESULT = LONG;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// Only the sign decides, so any nonnegative code, warnings included, counts as success.
inline constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline constexpr bool FAILED(HRESULT result) { return result < 0; }
