// Windows fit the screen they open on: at 200 % on a screen of 1600 x 1000
// pixels the frame tables open no wider and no taller than the screen, their
// buttons in sight. Each window is rendered by braidor_render in a process of
// its own, as the scale and the screen are fixed when a program starts.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

#include "support/test_support.h"

namespace {

TEST(ScreenFit, FrameTablesFitASmallScreenAtTwiceTheScale) {
    struct Case {
        int product_code;
        const char* window;
    };
    const Case cases[] = {{0, "can-receive"}, {6, "j1939-receive"}, {7, "nmea-transmit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        braidor::test::ScratchDir out;
        const QString png = QString::fromStdString((out / "window.png").string());
        QProcess render;
        render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");  // not this process's screen
        render.setProcessEnvironment(environment);
        render.start(BRAIDOR_RENDER, {"--product", QString::number(c.product_code), "--window", c.window, "--scale",
                                      "2", "--screen", "1600x1000", "--out", png});
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_EQ(render.exitCode(), 0);
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_LE(image.width(), 1600);
        EXPECT_LE(image.height(), 1000);
    }
}

}  // namespace
