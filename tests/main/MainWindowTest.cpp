#include "main/forms/QELTForm.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

TEST(MainWindowTest, ShowsAndClosesCleanly)
{
    QPointer<TFormQELT> window = new TFormQELT;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
