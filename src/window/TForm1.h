#pragma once

#include <QWidget>

#include "catalogue/SearchConditions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TEditEx;
class TLabeledEdit;
class TPictureButton;

// The one window: the service-kind row, the inputs each choice reveals, the
// result strip, the search and close buttons and the footer. Controls keep
// the names the rules refer to.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Outer height, title bar and frame included; the client area is
    // WindowLook::FrameAllowance pixels shorter.
    int Height() const { return height_; }
    void SetHeight(int height);

    // The conditions as the controls hold them now, shown or not.
    TSearchConditions ReadConditions() const;

    void ShowWarning(const QString& text);

    void setVisible(bool visible) override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label6;
    TPictureButton* btnSerch;
    TPictureButton* btnClose;
    QLabel* Label7;
    QLabel* Label8;
    QComboBox* cmbSeikatu;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel* Label9;
    TLabeledEdit* txtCode;
    TLabeledEdit* txtName;
    TEditEx* txtTanka;
    QComboBox* cmbService;
    QComboBox* cmbShintai;
    QWidget* Panel3;
    QLabel* Label4;
    QLabel* Label5;
    QCheckBox* chk3kyuu;
    QCheckBox* chk2ninn;
    QComboBox* cmbTimeKasan;
    QComboBox* cmbJigyouKasan;
    QCheckBox* chkSeikatu;
    QComboBox* cmbServiceTime;
    TEditEx* txtmail;
    TEditEx* Edit1;

public slots:
    void FormShow();
    void cmbServiceChange();
    void cmbShintaiChange();
    void cmbSeikatuChange();
    void chkSeikatuClick();
    void btnSerchClick();
    void btnCloseClick();

private:
    void CreateControls();
    void ConnectEvents();
    void SetTabOrder();
    void MoveButtons(int top);
    void MoveFooter(int labelTop, int mailTop);

    int height_ = 0;
    bool shown_ = false;
};
