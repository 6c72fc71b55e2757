/*
 * Makes a form's GDI font from the form's own face, then asks GDI for a glyph for each UTF-16 unit
 * of the form's texts. One missing glyph, or a failed query, brings the fallback face at the same
 * height.
 */
#include "font.h"

#include <algorithm>
#include <vector>

#include "forms.h"
#include "utf8_files.h"

namespace {

FontPtr CreateFace(const TFont& font, const Dpi& dpi, const std::wstring& face) {
  LOGFONTW log{};
  log.lfHeight = dpi.Scale(font.Height);  // negative: the characters' height
  log.lfWeight = FW_NORMAL;
  log.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(log.lfFaceName, face.c_str(), LF_FACESIZE);
  return FontPtr(CreateFontIndirectW(&log));
}

bool Draws(HFONT font, std::wstring_view texts) {
  if (texts.empty()) return true;
  std::vector<WORD> glyphs(texts.size());
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  const DWORD count = GetGlyphIndicesW(dc, texts.data(), static_cast<int>(texts.size()), glyphs.data(),
                                       GGI_MARK_NONEXISTING_GLYPHS);
  // The font must leave the DC before CreateFormFont drops a rejected one, since GDI does not
  // delete a font that is still selected.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return count != GDI_ERROR && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

}  // namespace

FontPtr CreateFormFont(const TFont& font, const Dpi& dpi, std::wstring_view texts) {
  FontPtr chosen = CreateFace(font, dpi, Widen(font.Name));
  if (Draws(chosen.get(), texts)) return chosen;
  return CreateFace(font, dpi, L"MS Shell Dlg");
}
