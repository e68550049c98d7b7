// Windows shown while the fitter watches the application are at least as wide as their title.
#include "shell/title_fitter.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "support/qt_application.h"

namespace tv {
namespace {

TEST(TitleFitterTest, AWindowNarrowerThanItsTitleGrowsAndOthersKeepTheirSize) {
    TitleFitter fitter;
    qApp->installEventFilter(&fitter);

    QDialog narrow;
    narrow.setWindowTitle(QStringLiteral("A title far longer than the one short line below it"));
    (new QVBoxLayout(&narrow))->addWidget(new QLabel(QStringLiteral("OK?")));
    ASSERT_LT(narrow.sizeHint().width(), titleWidth(narrow)) << "the case must need the fitter";
    narrow.show();
    EXPECT_GE(narrow.width(), titleWidth(narrow));

    QDialog wide;
    wide.setWindowTitle(QStringLiteral("Short"));
    wide.resize(titleWidth(wide) + 200, 100);
    wide.show();
    EXPECT_EQ(wide.width(), titleWidth(wide) + 200);

    // A window that cannot grow that far keeps to its limit.
    QDialog fixed;
    fixed.setWindowTitle(narrow.windowTitle());
    fixed.setFixedSize(120, 80);
    fixed.show();
    EXPECT_EQ(fixed.width(), 120);

    qApp->removeEventFilter(&fitter);
}

}  // namespace
}  // namespace tv
