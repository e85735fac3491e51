#pragma once

#include <QWidget>
#include <array>

#include "form/FormModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TEditEx;
class TLabeledEdit;
class TPictureButton;

// The one window, drawn from the form model: its controls are built from
// the form's description, every user action is forwarded to the model and
// the model's state is drawn back. Controls keep the names the rules use.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Outer height, title bar and frame included; the client area is
    // WindowLook::FrameAllowance pixels shorter.
    int Height() const { return height_; }

    // The conditions the next search reads.
    TSearchConditions ReadConditions() const { return model_.State().choices; }

    void ShowWarning(const QString& text);

    void setVisible(bool visible) override;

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

    const form::FormModel& Model() const { return model_; }

public slots:
    // Each runs its rule on the selection or tick the control shows now.
    void FormShow();
    void cmbServiceChange();
    void cmbShintaiChange();
    void cmbSeikatuChange();
    void chkSeikatuClick();
    void btnSerchClick();
    void btnCloseClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateControl(const form::ControlDescription& spec, QWidget* parent);
    void ConnectEvents();
    void SetTabOrder();
    void SetHeight(int height);

    // Forwards the list's selection as the user left it.
    void ForwardSelection(form::ControlId list);
    // Draws the model's state; shows each warning it raised and lets the
    // model finish its rule once the warning is closed.
    void Settle();
    void Apply();

    form::FormModel model_;
    std::array<QWidget*, form::ControlCount> widgets_{};
    std::array<Qt::FocusPolicy, form::ControlCount> focusPolicies_{};
    int height_ = 0;
    bool shown_ = false;
    bool applying_ = false;
};
