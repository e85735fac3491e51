#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "form/FormPresenter.h"
#include "window/ReaderAccess.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class TEditEx;
class TLabeledEdit;
class TPictureButton;

// The one window, a view of the form model: its controls are built from the
// form's description, every user action goes to the presenter, and the
// pictures it is given are drawn as they are. Controls keep the names the
// rules use.
class TForm1 : public QWidget, private form::FormView, public ReaderAccess::Source {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Outer height, title bar and frame included; the client area is
    // WindowLook::FrameAllowance pixels shorter.
    int Height() const { return presenter_.Picture().height; }

    void setVisible(bool visible) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    TPictureButton* btnSerch = nullptr;
    TPictureButton* btnClose = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cmbSeikatu = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label9 = nullptr;
    TLabeledEdit* txtCode = nullptr;
    TLabeledEdit* txtName = nullptr;
    TEditEx* txtTanka = nullptr;
    QComboBox* cmbService = nullptr;
    QComboBox* cmbShintai = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* chk3kyuu = nullptr;
    QCheckBox* chk2ninn = nullptr;
    QComboBox* cmbTimeKasan = nullptr;
    QComboBox* cmbJigyouKasan = nullptr;
    QCheckBox* chkSeikatu = nullptr;
    QComboBox* cmbServiceTime = nullptr;
    TEditEx* txtmail = nullptr;
    TEditEx* Edit1 = nullptr;

    QWidget* Widget(form::ControlId id) const { return widgets_[form::Index(id)]; }
    std::optional<form::ControlId> IdOf(const QWidget* widget) const;

    const form::FormModel& Model() const { return presenter_.Model(); }

    const form::ControlPicture* ReaderPictureOf(const QWidget* widget) const override;
    QWidget* ReaderWidget(form::ControlId id) const override { return Widget(id); }

public slots:
    // The window's handlers: each tells the presenter what the control
    // shows now, and the model runs whatever rule that calls for.
    void FormShow();
    void cmbServiceChange();
    void cmbShintaiChange();
    void cmbSeikatuChange();
    void chkSeikatuClick();
    void btnSerchClick();
    void btnCloseClick();
    // From a code on a bill to its visit: the box, then the form filled
    // with the set chosen and searched (Ctrl+F, the result fields' menu).
    void FindByCode();
    void EnterTimes();  // the box "時刻から入力"
    void OpenMonthFile(const QString& path);  // the box 「まとめて検索（CSV・Excel ファイル）」 over a file
    // The result as one spreadsheet line on the clipboard (Ctrl+Shift+C,
    // the result fields' menu); nothing to copy before a search.
    void CopyResult();

public:
    // A result field's right-click menu: the field's own items, then the
    // lookup and the copy. The caller owns it.
    QMenu* ResultMenu(QLineEdit* field);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Draw(const form::FormPicture& picture) override;
    bool ShowWarning(const std::string& text) override;
    void Announce(const std::string& text) override;

    void CreateControls();
    QWidget* CreateControl(const form::ControlDescription& spec, QWidget* parent);
    void ConnectEvents();
    void Picked(form::ControlId list);
    void Ticked(form::ControlId tick);

    form::FormPresenter presenter_;
    std::array<QWidget*, form::ControlCount> widgets_{};
    std::array<Qt::FocusPolicy, form::ControlCount> focusPolicies_{};
    std::array<bool, form::ControlCount> seenDrawn_{};
    QWidget* notice_ = nullptr;  // what a screen reader is told after a search
    int drawnHeight_ = 0;
    bool shown_ = false;
};
