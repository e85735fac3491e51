#pragma once

// The form description's colours, fonts and pixels in Win32 terms. The
// description is laid out at 96 dots per inch; every position, size and
// font height is scaled to the window's own DPI.

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "form/FormDescription.h"

namespace WinLook {

inline int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }
inline int Unscale(int pixels, UINT dpi) { return MulDiv(pixels, 96, static_cast<int>(dpi)); }
RECT Scale(const form::Rect& rect, UINT dpi);

COLORREF Colour(form::ColourId id);

// The face the system has for a font of the description: its own face, or
// the first of its fallbacks that is installed, else the first fallback.
std::wstring FaceFor(const form::FontStyle& font);

// How wide `text` is in `font`, in pixels.
int WidthOf(HFONT font, const std::wstring& text);

// One brush for each colour of the description and one font for each font,
// at one DPI; rebuilt when the window moves to a screen of another DPI.
class Resources {
public:
    explicit Resources(UINT dpi);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    UINT Dpi() const { return dpi_; }
    HBRUSH Brush(form::ColourId id) const { return brushes_[static_cast<std::size_t>(id)]; }
    HFONT Font(form::FontId id) const { return fonts_[static_cast<std::size_t>(id) - 1]; }
    // The picture buttons' text: the caption font's face at its own height.
    HFONT ButtonFont() const { return buttonFont_; }
    // A font of `style`, as high as it may be for `text` to fit `width`
    // pixels: its own height where that fits, else smaller (a face the
    // system put in the named one's place may draw wider).
    HFONT FontFitting(const form::FontStyle& style, const std::wstring& text, int width);

private:
    UINT dpi_;
    std::array<HBRUSH, static_cast<std::size_t>(form::ColourId::HighlightText) + 1> brushes_{};
    std::array<HFONT, static_cast<std::size_t>(form::FontId::Minutes)> fonts_{};
    HFONT buttonFont_ = nullptr;
    std::vector<HFONT> fitted_;
};

}  // namespace WinLook
