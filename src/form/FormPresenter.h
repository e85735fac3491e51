#pragma once

// Between a view and the model: a view forwards each user action here and
// draws the pictures it is given. The presenter runs the rule, has the view
// draw the result and show each warning the rule raised, and finishes the
// rule once the user has closed it. Every view (the Qt window, the Win32
// window, the page) goes through this one loop.

#include <optional>
#include <string>

#include "form/FormFocus.h"
#include "form/FormModel.h"
#include "form/FormPicture.h"

namespace form {

// What a view does for the presenter.
class FormView {
public:
    virtual void Draw(const FormPicture& picture) = 0;
    // Shows the warning. True once the user has closed it (a modal box that
    // returns when closed); false when the view shows it and tells the
    // presenter later (WarningClosed), as a page must.
    virtual bool ShowWarning(const std::string& text) = 0;
    // Tells a screen reader user what a search found, once it is drawn. A
    // view with no way to speak to a reader ignores it.
    virtual void Announce(const std::string& text) { (void)text; }

protected:
    virtual ~FormView() = default;
};

class FormPresenter {
public:
    explicit FormPresenter(FormView& view, RegionalSeparators separators = {});

    // The window is shown: the show rule, then the first picture.
    void Start();
    // Draws the state as it is (a view just built).
    void Redraw();
    // The user's regional separators changed: redrawn with them.
    void SetSeparators(RegionalSeparators separators);

    // The user's actions. Those the view itself causes while it draws (a
    // selection set, the focus moved) are not the user's and are ignored.
    void Pick(ControlId list, int index);  // an item picked, the same one again included
    void Select(ControlId list, int index);  // a list's item changed without a pick (no rule runs)
    void SetTick(ControlId tick, bool ticked);
    void SetText(ControlId edit, std::string text);  // the text the user typed into an edit box
    void Focus(ControlId id);
    void Search();
    // Tab (backwards: Shift+Tab): the focus moves on in the window's order
    // (round at the ends unless `wrap` is false); where it went.
    std::optional<ControlId> Tab(bool backwards, bool wrap = true);
    // A key no control took: true when it searched.
    bool Key(WindowKey key, bool listOpen, bool frontEndOwnsF5);
    // A set of choices from the code finder: the form filled with it as a
    // user would, each list picked and each box ticked through its rule, in
    // the window's order, then the search. Stops at a warning, as a user would.
    void Fill(const TSearchConditions& choices);
    // The warning the view showed is closed.
    void WarningClosed();

    const FormModel& Model() const { return model_; }
    const FormPicture& Picture() const { return picture_; }
    bool Drawing() const { return drawing_; }

private:
    void Settle();
    void Draw();

    FormModel model_;
    FormView& view_;
    FormPicture picture_;
    bool drawing_ = false;
    bool warningShown_ = false;
};

}  // namespace form
