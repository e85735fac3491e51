/*
 * Plays recorded or random actions on a real main window and turns the result into text that can
 * be compared. Reset must come first, since the other methods work on the form it creates. After
 * that RandomAction chooses something a user could do now, Perform carries it out and returns the
 * warnings it raised, and State reads every listed control. The warnings arrive through the dialog
 * observer, which stores them in a list shared with Perform. Actions that cannot be carried out
 * throw instead of being skipped, so a recording cannot drift unnoticed.
 */
#include "QtFormPlayer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <stdexcept>

#include "numericedit/TEditEx.h"
#include "window/TForm1.h"
#include "window/TLabeledEdit.h"
#include "window/TPictureButton.h"
#include "window/WarningDialog.h"

using recording::Escape;

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

// Gives "x,y,width,height" relative to the parent widget, so a control on a panel keeps its text
// when the panel moves.
std::string Geometry(const QWidget* w)
{
    const QRect g = w->geometry();
    return std::to_string(g.x()) + "," + std::to_string(g.y()) + "," + std::to_string(g.width()) + "," +
           std::to_string(g.height());
}

// Joins the items with a bar between them, each escaped first. A list without items gives \e
// instead of an empty text.
std::string Items(const QComboBox* list)
{
    std::string joined;
    for (int i = 0; i < list->count(); ++i) {
        if (i > 0) joined += '|';
        joined += Escape(Utf8(list->itemText(i)));
    }
    return list->count() == 0 ? "\\e" : joined;
}

}  // namespace

QtFormPlayer::QtFormPlayer() = default;

// The observer holds a pointer to this player and is registered globally, so it has to go before
// the player does.
QtFormPlayer::~QtFormPlayer() { WarningDialog::SetObserver({}); }

// Replaces the window, which makes all widget pointers taken earlier invalid.
void QtFormPlayer::Reset()
{
    warnings_.clear();
    form_ = std::make_unique<TForm1>();
    WarningDialog::SetObserver([this](QMessageBox& box) {
        // The continuation box is read while the dialog is up, because the search may change it
        // afterwards.
        warnings_.push_back({form_->chkSeikatu->isChecked(), Utf8(box.text())});
    });
    form_->show();
    form_->activateWindow();
    // Keys and the focus entry depend on QApplication::focusWidget, which is null while no window
    // of the application is active.
    if (!QTest::qWaitForWindowActive(form_.get())) throw std::runtime_error("the window did not become active");
}

// Built anew on each call, since the pointers belong to the current form. The names are the keys
// of recordings, so renaming one breaks those already made.
std::vector<std::pair<std::string, QWidget*>> QtFormPlayer::Controls() const
{
    TForm1& f = *form_;
    return {{"Label1", f.Label1},
            {"Label2", f.Label2},
            {"Label3", f.Label3},
            {"Label6", f.Label6},
            {"btnSerch", f.btnSerch},
            {"btnClose", f.btnClose},
            {"Label7", f.Label7},
            {"Label8", f.Label8},
            {"cmbSeikatu", f.cmbSeikatu},
            {"Panel1", f.Panel1},
            {"Panel2", f.Panel2},
            {"Label9", f.Label9},
            {"txtCode", f.txtCode},
            {"txtName", f.txtName},
            {"txtTanka", f.txtTanka},
            {"cmbService", f.cmbService},
            {"cmbShintai", f.cmbShintai},
            {"Panel3", f.Panel3},
            {"Label4", f.Label4},
            {"Label5", f.Label5},
            {"chk3kyuu", f.chk3kyuu},
            {"chk2ninn", f.chk2ninn},
            {"cmbTimeKasan", f.cmbTimeKasan},
            {"cmbJigyouKasan", f.cmbJigyouKasan},
            {"chkSeikatu", f.chkSeikatu},
            {"cmbServiceTime", f.cmbServiceTime},
            {"txtmail", f.txtmail},
            {"Edit1", f.Edit1}};
}

QWidget* QtFormPlayer::Control(const std::string& name) const
{
    for (const auto& [n, w] : Controls()) {
        if (n == name) return w;
    }
    throw std::runtime_error("no control named " + name);
}

// Keys are the control's name plus a suffix: g geometry, v shown, t text, i chosen index, items
// the list's entries, c ticked. A labelled edit adds its caption's geometry and text.
recording::Snapshot QtFormPlayer::State()
{
    recording::Snapshot s;
    s["H"] = std::to_string(form_->Height());
    // Stays "none" when nothing has the focus or when the focused widget is not one of the listed
    // controls.
    s["focus"] = "none";
    for (const auto& [name, w] : Controls()) {
        if (w == QApplication::focusWidget()) s["focus"] = name;
    }
    for (const auto& [name, w] : Controls()) {
        s[name + ".g"] = Geometry(w);
        // This is the control's own flag: one on a hidden panel still gives 1 unless it was hidden
        // itself.
        s[name + ".v"] = w->isHidden() ? "0" : "1";
        if (auto* label = qobject_cast<QLabel*>(w)) s[name + ".t"] = Escape(Utf8(label->text()));
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            s[name + ".i"] = std::to_string(list->currentIndex());
            s[name + ".items"] = Items(list);
        }
        if (auto* tick = qobject_cast<QCheckBox*>(w)) {
            s[name + ".c"] = tick->isChecked() ? "1" : "0";
            s[name + ".t"] = Escape(Utf8(tick->text()));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) s[name + ".t"] = Escape(Utf8(edit->text()));
        if (auto* labelled = qobject_cast<TLabeledEdit*>(w)) {
            s[name + ".caption.g"] = Geometry(labelled->EditLabel());
            s[name + ".caption.t"] = Escape(Utf8(labelled->EditLabel()->text()));
        }
    }
    return s;
}

// Tells whether a mouse click on the middle of the control would hit it: it must be shown, its
// centre must lie inside the window, and nothing else may cover that point.
bool QtFormPlayer::Reachable(QWidget* widget) const
{
    if (!widget->isVisibleTo(form_.get())) return false;
    const QPoint centre = widget->mapTo(form_.get(), widget->rect().center());
    if (!form_->rect().contains(centre)) return false;
    // childAt gives the innermost widget at the point, which can be a part of the control, so the
    // parents are searched too. A panel lying over the control leads up to the window without
    // meeting it, which gives false.
    for (QWidget* hit = form_->childAt(centre); hit != nullptr; hit = hit->parentWidget()) {
        if (hit == widget) return true;
    }
    return false;
}

// Collects the possible actions, repeating each by its weight, and draws one evenly. The result
// depends on the window's state as well as the generator. The standard fixes the output of mt19937
// but not of the distributions, so another standard library may turn the same seed into another
// session.
recording::Action QtFormPlayer::RandomAction(std::mt19937& random)
{
    const char* const lists[] = {"cmbService",     "cmbShintai",   "cmbSeikatu",
                                 "cmbServiceTime", "cmbTimeKasan", "cmbJigyouKasan"};
    const char* const ticks[] = {"chkSeikatu", "chk2ninn", "chk3kyuu"};
    std::vector<recording::Action> choices;
    // Weights favour the deeper states: the kind list resets everything,
    // so it is picked less often than the rest; band 8 and the continuation
    // box, which lead to the minutes and the warnings, more often.
    const auto add = [&](int weight, const recording::Action& action) {
        for (int i = 0; i < weight; ++i) choices.push_back(action);
    };
    for (const char* name : lists) {
        auto* list = static_cast<QComboBox*>(Control(name));
        if (!Reachable(list) || list->count() == 0) continue;
        int item = std::uniform_int_distribution<int>(0, list->count() - 1)(random);
        // In one draw out of three the band is set to 8 whatever was drawn before; the remaining
        // draws can still give 8 by chance.
        if (list == form_->cmbShintai && std::uniform_int_distribution<int>(0, 2)(random) == 0) item = 8;
        add(list == form_->cmbService ? 1 : 3, {"pick", name, std::to_string(item)});
    }
    for (const char* name : ticks) {
        if (Reachable(Control(name))) add(name == std::string("chkSeikatu") ? 4 : 2, {"click", name, ""});
    }
    if (Reachable(form_->Edit1)) {
        static const char* const likely[] = {"240", "300", "999", "239", "120", "", "270", "-5", "2.5"};
        std::string text;
        // Two times in three a listed text is typed, otherwise up to four random characters, which
        // may be none at all.
        if (std::uniform_int_distribution<int>(0, 2)(random) > 0) {
            text = likely[std::uniform_int_distribution<std::size_t>(0, std::size(likely) - 1)(random)];
        } else {
            static const char keys[] = "0123456789-.a ";
            const int length = std::uniform_int_distribution<int>(0, 4)(random);
            for (int i = 0; i < length; ++i)
                text += keys[std::uniform_int_distribution<std::size_t>(0, sizeof keys - 2)(random)];
        }
        add(4, {"type", "Edit1", text});
    }
    // These entries need no condition, so the final draw has something to choose from. With the
    // kind list as the only reachable control and the focus on it there are 10 entries, and a
    // search comes up 2 times in 10.
    for (int i = 0; i < 2; ++i) choices.push_back({"search", "", ""});
    // Keys go to the control with the focus.
    QWidget* focused = QApplication::focusWidget();
    add(2, {"key", "Tab", ""});
    add(1, {"key", "Backtab", ""});
    add(1, {"key", "Enter", ""});
    if (qobject_cast<QComboBox*>(focused) != nullptr) {
        add(2, {"key", "Down", ""});
        add(1, {"key", "Up", ""});
    }
    if (qobject_cast<QCheckBox*>(focused) != nullptr) add(2, {"key", "Space", ""});
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

// Clears the warnings first, so those returned belong to this action alone. Throws when the
// control is unknown or out of reach for a mouse action, or when the verb is unknown.
std::vector<recording::Warning> QtFormPlayer::Perform(const recording::Action& action)
{
    warnings_.clear();
    // Tested before the ordinary pick, which could not walk to a row of -1 with keys.
    if (action.verb == "pick" && action.argument == "-1") {
        // No person picks "nothing": the list's selection cleared from code,
        // then its pick reported.
        auto* list = qobject_cast<QComboBox*>(Control(action.target));
        list->setCurrentIndex(-1);
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run whatever
        // is connected to it.
        emit list->activated(-1);
    } else if (action.verb == "select") {
        // Sets the index from code without activated and without checking that the list can be
        // reached.
        qobject_cast<QComboBox*>(Control(action.target))->setCurrentIndex(std::stoi(action.argument));
    } else if (action.verb == "paste") {
        static_cast<TEditEx*>(Control(action.target))->SetText(QString::fromStdString(action.argument));
    } else if (action.verb == "pick") {
        auto* list = qobject_cast<QComboBox*>(Control(action.target));
        if (list == nullptr || !Reachable(list)) throw std::runtime_error(action.target + " cannot be reached");
        const int item = std::stoi(action.argument);
        // Open the list with the mouse, walk to the item with the keys and
        // take it with Enter, as a person would.
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        if (!view->isVisible()) throw std::runtime_error(action.target + " did not open");
        // Home makes the count start at row 0 whatever was chosen before: item 3 is Home and three
        // times Down.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < item; ++i) QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        if (list->currentIndex() != item) throw std::runtime_error(action.target + " did not take the item");
    } else if (action.verb == "click") {
        QWidget* tick = Control(action.target);
        if (!Reachable(tick)) throw std::runtime_error(action.target + " cannot be reached");
        // The click lands near the left edge, on the box itself, where the centre of a wide
        // control might miss its clickable part.
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
    } else if (action.verb == "type") {
        auto* box = static_cast<QLineEdit*>(Control(action.target));
        if (!Reachable(box)) throw std::runtime_error(action.target + " cannot be reached");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_End);
        // The length is read once before the loop, as the text shrinks with each key. With the
        // cursor at the end, that many Backspaces empty the box.
        for (qsizetype n = box->text().size(); n > 0; --n) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromStdString(action.argument));
    } else if (action.verb == "search") {
        QTest::mouseClick(form_->btnSerch, Qt::LeftButton);
    } else if (action.verb == "key") {
        static const std::pair<const char*, Qt::Key> keys[] = {{"Tab", Qt::Key_Tab},      {"Backtab", Qt::Key_Backtab},
                                                               {"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down},
                                                               {"Up", Qt::Key_Up},        {"Space", Qt::Key_Space}};
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) throw std::runtime_error("no control has the focus");
        for (const auto& [name, key] : keys) {
            // Shift goes with Backtab because that is how Shift+Tab arrives from a real keyboard.
            if (action.target == name)
                QTest::keyClick(target, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
    } else {
        throw std::runtime_error("unknown action " + action.verb);
    }
    return warnings_;
}
