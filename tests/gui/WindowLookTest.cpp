// What the window looks like where a fault could quietly come back: the
// focus on a closed list, the minutes box's frame while typed
// into, and where an opened list drops down.

#include <QApplication>
#include <QImage>
#include <QScreen>

#include "FormDriver.h"
#include "window/WindowLook.h"

namespace {

class WindowLookTest : public FormTest {
public:
    static QImage Grab(QWidget* widget)
    {
        QApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int PixelsOf(const QImage& image, QRgb colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }
};

// Focused, the chosen item shows in the selection colours; unfocused, not.
// With nothing chosen, a focused list still differs from an unfocused one
// (its dotted frame).
TEST_F(WindowLookTest, AListShowsWhetherItHasTheFocus)
{
    const QRgb highlight = WindowLook::Rgb(form::FocusedList.background);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "an item chosen" : "nothing chosen");
        form->cmbService->setFocus();
        if (chosen) QTest::keyClick(form->cmbService, Qt::Key_Down);
        ASSERT_TRUE(form->cmbService->hasFocus());
        const QImage focused = Grab(form->cmbService);
        QTest::keyClick(form->cmbService, Qt::Key_Tab);
        ASSERT_FALSE(form->cmbService->hasFocus());
        const QImage unfocused = Grab(form->cmbService);
        EXPECT_NE(focused, unfocused);
        EXPECT_EQ(PixelsOf(unfocused, highlight), 0);
        if (chosen) {
            EXPECT_GT(PixelsOf(focused, highlight), focused.width() * 10) << "a band behind the item";
        }
    }
}

// The minutes box keeps its two-pixel sunken frame while it has the focus:
// dark on the top and left edges, light on the bottom and right.
TEST_F(WindowLookTest, TheMinutesBoxKeepsItsSunkenFrameWhenFocused)
{
    ChooseKind(0);
    ChooseBand(8);
    for (const bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focused" : "not focused");
        // The lists' popups leave the window inactive on Qt's offscreen platform.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (focus) form->Edit1->setFocus();
        ASSERT_EQ(form->Edit1->hasFocus(), focus);
        const QImage box = Grab(form->Edit1);
        const int midX = box.width() / 2, midY = box.height() / 2;
        for (const int inset : {0, 1}) {
            EXPECT_EQ(box.pixel(midX, inset), qRgb(0x80, 0x80, 0x80)) << "top, row " << inset;
            EXPECT_EQ(box.pixel(inset, midY), qRgb(0x80, 0x80, 0x80)) << "left, column " << inset;
            EXPECT_EQ(box.pixel(midX, box.height() - 1 - inset), qRgb(0xff, 0xff, 0xff)) << "bottom, row " << inset;
            EXPECT_EQ(box.pixel(box.width() - 1 - inset, midY), qRgb(0xff, 0xff, 0xff)) << "right, column " << inset;
        }
    }
}

// Opened, a list drops down below its box; where the screen ends too soon
// below, it opens above the box instead. Either way it covers no row of
// the window above the list.
TEST_F(WindowLookTest, AnOpenListDropsDownBelowItsBox)
{
    const QRect screen = form->screen()->availableGeometry();
    for (const bool nearTheBottom : {false, true}) {
        SCOPED_TRACE(nearTheBottom ? "the window at the screen's bottom" : "the window in the middle");
        if (nearTheBottom) {
            // The box's lower edge a few pixels above the screen's: no room for the items below.
            const int boxBottom = form->cmbService->mapToGlobal(QPoint(0, form->cmbService->height())).y();
            form->move(form->x(), form->y() + screen.bottom() - 4 - boxBottom);
        }
        QApplication::processEvents();
        form->cmbService->showPopup();
        QWidget* popup = form->cmbService->view()->window();
        ASSERT_TRUE(popup->isVisible());
        const QRect box(form->cmbService->mapToGlobal(QPoint(0, 0)), form->cmbService->size());
        const QRect open = popup->geometry();
        if (nearTheBottom) {
            EXPECT_LE(open.bottom(), box.top()) << "above the box";
        } else {
            EXPECT_GE(open.top(), box.bottom()) << "below the box";
        }
        EXPECT_EQ(open.left(), box.left());
        form->cmbService->hidePopup();
    }
}

}  // namespace
