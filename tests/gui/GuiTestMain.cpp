#include <gtest/gtest.h>

#include <QApplication>

#include "window/WindowLook.h"

// Widget tests need an application object; without a display they use
// Qt's offscreen platform.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowLook::InstallTranslations();
    return RUN_ALL_TESTS();
}
