/*
 * Turns the form description into GDI objects: Resources makes the brushes and fonts for one DPI
 * when it is built and deletes them when it goes. Fonts pass through FaceFor, which looks for an
 * installed face, and then MakeScaledFont, which expects a height already in device pixels. The
 * handles given out stay owned by Resources, so they must not be deleted by callers or used after
 * it.
 */
#include "win32/WinLook.h"

#include "win32/Wide.h"

namespace WinLook {

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool IsInstalled(const std::wstring& face)
{
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // The name must leave room for its closing zero, which the zeroed query supplies; a longer one
    // cannot be asked for.
    if (face.size() >= LF_FACESIZE) return false;
    face.copy(query.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

HFONT MakeScaledFont(const form::FontStyle& style, int scaledHeight)
{
    const std::wstring face = FaceFor(style);
    // A negative height asks for the height of the characters; a positive one would count the
    // space above them too.
    return CreateFontW(-scaledHeight, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       static_cast<BYTE>((style.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_MODERN), face.c_str());
}

HFONT MakeFont(const form::FontStyle& style, int pixelHeight, UINT dpi)
{
    return MakeScaledFont(style, Scale(pixelHeight, dpi));
}


}  // namespace

int WidthOf(HFONT font, const std::wstring& text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(size.cx);
}

RECT Scale(const form::Rect& r, UINT dpi)
{
    // Scales the edges, not the width, so that neighbours still meet. At 120 DPI a box from 1 to 2
    // becomes 1 to 3 (2.5 rounds up), and one starting at 2 also starts at 3.
    return {Scale(r.left, dpi), Scale(r.top, dpi), Scale(r.left + r.width, dpi), Scale(r.top + r.height, dpi)};
}

COLORREF Colour(form::ColourId id)
{
    const form::Colour& c = form::ColourOf(id);
    // A system colour is read at the time of the call; a brush made from it keeps that value until
    // Resources is rebuilt.
    if (c.system) return GetSysColor(COLOR_WINDOWTEXT);
    return RGB(c.red, c.green, c.blue);
}

std::wstring FaceFor(const form::FontStyle& font)
{
    const std::wstring own = Wide(font.face);
    if (IsInstalled(own)) return own;
    for (const std::string_view fallback : font.fallbacks) {
        const std::wstring face = Wide(fallback);
        if (IsInstalled(face)) return face;
    }
    return font.fallbacks.empty() ? own : Wide(font.fallbacks.front());
}

Resources::Resources(UINT dpi)
    : dpi_(dpi)
{
    for (std::size_t i = 0; i < brushes_.size(); ++i)
        brushes_[i] = CreateSolidBrush(Colour(static_cast<form::ColourId>(i)));
    // Font ids count from 1, the array from 0. An id missing from the description's fonts would
    // leave a null handle.
    for (const form::FontStyle& style : form::Fonts())
        fonts_[static_cast<std::size_t>(style.id) - 1] = MakeFont(style, style.pixelHeight, dpi);
    buttonFont_ = MakeFont(form::Font(form::ButtonPicture.textFont), form::ButtonPicture.textPixelHeight, dpi);
}

// Tries one pixel less each time, stopping just above half height. With a full height of 16 it
// tries 16 down to 9, and 9 is taken even if the text is still too wide. The font chosen is kept
// until Resources is destroyed.
HFONT Resources::FontFitting(const form::FontStyle& style, const std::wstring& text, int width)
{
    const int full = Scale(style.pixelHeight, dpi_);
    for (int height = full; height > full / 2; --height) {
        HFONT font = MakeScaledFont(style, height);
        if (WidthOf(font, text) <= width || height == full / 2 + 1) {
            fitted_.push_back(font);
            return font;
        }
        DeleteObject(font);
    }
    // Reached only when the scaled height is zero or less, so that the loop never runs.
    return Font(style.id);
}

Resources::~Resources()
{
    for (HFONT font : fitted_) DeleteObject(font);
    for (HBRUSH brush : brushes_) DeleteObject(brush);
    for (HFONT font : fonts_) DeleteObject(font);
    DeleteObject(buttonFont_);
}

}  // namespace WinLook
