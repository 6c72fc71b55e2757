// The layout's pixels, at 96 dpi, turned into a monitor's pixels and back.
#pragma once

#include <windows.h>

struct Dpi {
  UINT value = USER_DEFAULT_SCREEN_DPI;

  int Scale(int pixels96) const { return MulDiv(pixels96, value, USER_DEFAULT_SCREEN_DPI); }
  RECT Scale(int left, int top, int width, int height) const {
    return {Scale(left), Scale(top), Scale(left + width), Scale(top + height)};
  }
  // Rounded up, so that what was measured here still fits when scaled again.
  int Unscale(int pixels) const {
    return (pixels * USER_DEFAULT_SCREEN_DPI + static_cast<int>(value) - 1) / static_cast<int>(value);
  }
};
