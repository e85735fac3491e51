#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "numericedit/TEditEx.h"
#include "window/TForm1.h"
#include "window/TLabeledEdit.h"
#include "window/TPictureButton.h"
#include "window/WarningDialog.h"

// What one warning dialog showed when it came up.
struct ShownWarning {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    bool okIsDefaultAndEscape;
    QPoint topLeft;
    bool continuationTicked;  // the continuation box's state while it was open
};

// A fresh, shown main window driven the way a user drives it: items picked
// from the open list, ticks and buttons clicked, minutes typed. Warning
// dialogs are recorded instead of waiting for a person.
class FormTest : public ::testing::Test {
public:
    void SetUp() override
    {
        warnings.clear();
        form = std::make_unique<TForm1>();
        WarningDialog::SetObserver([this](QMessageBox& box) {
            warnings.push_back({box.windowTitle(), box.text(), box.icon(), ButtonTexts(box),
                                box.defaultButton() != nullptr &&
                                    static_cast<QAbstractButton*>(box.defaultButton()) == box.escapeButton(),
                                box.pos(), form->chkSeikatu->isChecked()});
        });
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override { WarningDialog::SetObserver({}); }

    static QStringList ButtonTexts(QMessageBox& box)
    {
        QStringList texts;
        for (QAbstractButton* button : box.buttons()) texts << button->text();
        return texts;
    }

    // Opens the list and picks the item with the keyboard, as a user does.
    static void Choose(QComboBox* list, int index)
    {
        ASSERT_TRUE(list->isVisible()) << "a user can only choose from a list on screen";
        list->showPopup();
        QAbstractItemView* view = list->view();
        view->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(list->currentIndex(), index);
    }

    void ChooseKind(int kind) { Choose(form->cmbService, kind); }
    void ChooseBand(int band) { Choose(form->cmbShintai, band); }

    static void Click(QCheckBox* tick)
    {
        ASSERT_TRUE(tick->isVisible());
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
    }

    void TypeMinutes(const char* text)
    {
        form->Edit1->setFocus();
        form->Edit1->selectAll();
        QTest::keyClick(form->Edit1, Qt::Key_Backspace);
        QTest::keyClicks(form->Edit1, QString::fromUtf8(text));
    }

    void Search() { QTest::mouseClick(form->btnSerch, Qt::LeftButton); }

    struct Result {
        std::string code, name, units;
    };
    Result Shown() const
    {
        return {form->txtCode->text().toStdString(), form->txtName->text().toStdString(),
                form->txtTanka->text().toStdString()};
    }

    // Shown as the user would see it: the control and every parent shown.
    bool Seen(const QWidget* widget) const { return widget->isVisibleTo(form.get()) && form->isVisible(); }

    std::unique_ptr<TForm1> form;
    std::vector<ShownWarning> warnings;
};
