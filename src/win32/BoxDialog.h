#pragma once

// Any of the window's small boxes on the Win32 API, made from its
// description and drawn from its model's state: each part a control of
// the system's own at its place, scaled to the owner's DPI, each caption
// made just before the part it names so that the system names that part
// after it, and the model asked at each key, pick and press. The accept
// button is the system's OK (Enter), the reject button its Cancel (Escape).
// It decides nothing of its own.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "form/BoxDescription.h"
#include "win32/BaseDialog.h"

namespace win32 {

class BoxDialog : public BaseDialog<BoxDialog> {
public:
    BoxDialog(form::BoxModel& model, HFONT font, UINT dpi);

    // Over `owner` until it closes: true when it closed with what it holds.
    bool Run(HWND owner);

    // The identifier of a part that is neither the accept nor the reject button.
    static constexpr int PartId(std::size_t part) { return FirstPartId + static_cast<int>(part); }

    // Called once a box of that kind is built, before its loop runs: a test
    // posts the keys a person would press. The box still runs.
    using Observer = std::function<void(HWND box)>;
    static void SetObserver(form::BoxId box, Observer observer);

private:
    friend class BaseDialog<BoxDialog>;
    static constexpr int FirstPartId = 1000;

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Build();
    void Draw();
    void Answer(form::BoxAnswer answer);
    // After the model is asked: drawn again, and polled while it runs.
    void Asked();
    bool Command(int id, int code);
    int IdOf(std::size_t part) const;
    std::optional<std::size_t> PartOf(int id) const;
    std::optional<std::size_t> PartWithRole(form::PartRole role) const;
    HWND Control(std::size_t part) const { return GetDlgItem(hwnd_, IdOf(part)); }
    void MeasureItem(std::size_t part, MEASUREITEMSTRUCT& item) const;
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    form::BoxModel& model_;
    const form::BoxDescription& box_;
    HFONT font_;
    UINT dpi_;
    form::BoxState shown_;
    bool drawing_ = false;
    bool polling_ = false;
};

}  // namespace win32
