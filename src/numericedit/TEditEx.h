#pragma once

#include <QLineEdit>

#include <optional>

#include "form/NumericText.h"

class QMenu;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A one-line box for numbers: left, right or centred text, optional
// thousands grouping that keeps the caret beside the same digit, and a key
// filter that lets only the characters of a signed decimal number through.
// Tab leaves the box; Enter never breaks the line.
class TEditEx : public QLineEdit {
    Q_OBJECT

public:
    explicit TEditEx(QWidget* parent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    bool Thousands() const { return thousands_; }
    void SetThousands(bool thousands);

    // The value view of the shown text: without commas while grouping is on.
    QString Text() const;
    void SetText(const QString& value);

    // Called once the box's settings are applied: selects the whole text
    // (seen once the box has the focus).
    void Loaded();

    // A box that selects its whole text when Tab brings the focus to it (a
    // read-only result field), instead of keeping the selection it had.
    void SetSelectsAllOnTab(bool selects) { selectsAllOnTab_ = selects; }

    // Whether the key filter lets `c` into a box whose value is `value`
    // with the selection (or caret) starting at `selectionStart`.
    static bool KeyFilterPasses(QChar c, const QString& value, int selectionStart);

    // Groups a run of digits with an optional leading "-" by three from
    // the right; any other text is returned as it was.
    static QString GroupDigits(const QString& text);

    // The right-click menu: only what the box allows (Copy and Select All
    // when read-only), and no shortcut shown, since the key filter drops
    // Ctrl with a letter. The caller owns it.
    QMenu* CreateContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void InsertSeparators();
    virtual void RemoveSeparators();

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Selection {
        int start;
        int end;
    };

    Selection CurrentSelection() const;
    void SetSelection(int start, int end);
    void SetShownText(const QString& text);
    form::numeric::Edit CurrentEdit() const;  // the shown text and selection

    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool thousands_ = false;
    bool selectsAllOnTab_ = false;
    // The selection kept while the box has no focus, shown again on return.
    std::optional<Selection> selectionWhileUnfocused_;
};
