#pragma once

// What the window's small modal boxes share on Qt: their window flags, a
// caption beside its control, and running the box over its owner.

#include <QDialog>
#include <QRect>
#include <string_view>

#include "form/FormDescription.h"

namespace BoxParts {

inline constexpr Qt::WindowFlags Flags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

inline QRect ToQt(const form::Rect& r) { return {r.left, r.top, r.width, r.height}; }

// A caption at `rect` beside its control, which a reader names after it
// (without the colon).
void Caption(QWidget* box, std::string_view text, const form::Rect& rect, QWidget* buddy);

// Runs the box modal, centred over its owner; what exec gives.
int RunOver(QDialog& box, QWidget* owner);

}  // namespace BoxParts
