#include "win/microedition/lcdui/GdiFontRenderer.h"

#include "win/microedition/lcdui/DCharMask.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC compatible with a window's, with a font made from `font` selected into it, for
// the life of the object.
class FontContext {
 public:
  FontContext(HWND window, const LOGFONTW& font)
      : m_window(window),
        m_windowDc(GetDC(window)),
        m_font(CreateFontIndirectW(&font)),
        m_dc(CreateCompatibleDC(m_windowDc)),
        m_previousFont(SelectObject(m_dc, m_font)) {}
  ~FontContext() {
    SelectObject(m_dc, m_previousFont);
    DeleteDC(m_dc);
    DeleteObject(m_font);
    ReleaseDC(m_window, m_windowDc);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  HDC dc() const { return m_dc; }

  DFontMetrics metrics() const {
    TEXTMETRICW text{};
    GetTextMetricsW(m_dc, &text);
    return {text.tmHeight, text.tmAscent, text.tmDescent};
  }

 private:
  HWND m_window;
  HDC m_windowDc;
  HFONT m_font;
  HDC m_dc;
  HGDIOBJ m_previousFont;
};

// Draws `unit` white on black into a bottom-up 32-bit bitmap of width x height selected into
// `dc` and copies the blue bytes, top row first, into the mask.
void renderCell(HDC dc, char16_t unit, DCharMask& mask) {
  const int32_t width = mask.width(), height = mask.height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP cell = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!cell) return;
  HGDIOBJ previousBitmap = SelectObject(dc, cell);
  HBRUSH white = CreateSolidBrush(kWhite);
  RECT area{0, 0, width, height};
  FillRect(dc, &area, white);
  GetPixel(dc, 0, 0);  // the drawing is finished before the bits are read
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SetTextColor(dc, kWhite);
  SetBkColor(dc, kBlack);
  ExtTextOutW(dc, 0, 0, 0, nullptr, &unit, 1, nullptr);
  const auto* rows = static_cast<const uint8_t*>(bits);
  const size_t pitch = static_cast<size_t>(width) * 4;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* source = rows + static_cast<size_t>(height - 1 - r) * pitch;
    uint8_t* target = mask.row(r);
    for (int32_t c = 0; c < width; ++c) target[c] = source[c * 4];
  }
  SelectObject(dc, previousBitmap);
  DeleteObject(cell);
  DeleteObject(white);
}

}  // namespace

int32_t GdiFontRenderer::dotsPerInch() {
  HWND window = GetForegroundWindow();
  HDC dc = GetDC(window);
  const int32_t dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return dpi;
}

DFontMetrics GdiFontRenderer::metrics(const LOGFONTW& font) {
  return FontContext(GetForegroundWindow(), font).metrics();
}

DFontMetrics GdiFontRenderer::renderGlyph(const LOGFONTW& font, char16_t unit, DCharMask& mask) {
  FontContext context(fontHost().engineWindow, font);
  DFontMetrics metrics = context.metrics();
  int width = 0;
  GetCharWidth32(context.dc(), unit, unit, &width);
  mask.resize(width, metrics.height);
  if (width > 0 && metrics.height > 0) renderCell(context.dc(), unit, mask);
  return metrics;
}

}  // namespace tqm::microedition::lcdui
