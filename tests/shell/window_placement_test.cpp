// Where windows open: over their parent, and the main window's size and kept placement.
#include "shell/window_placement.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "session/scratch_dir.h"

namespace tv {
namespace {

// The window is centred across the parent and within the part of the parent below its top plus 30.
// If that corner would put any part of the window off the screen, the window is centred on the
// screen instead.
TEST(CentredOverParentTest, CentresBelowTheParentTopOrOnTheScreenWhenItWouldNotFit) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QSize window;
        QRect parent;
        QPoint corner;
    };
    // In "off the bottom", the parent area 630..800 gives a top of 565 and a bottom of 865, which
    // is past 800. The screen centre, (400, 250), therefore wins.
    const Case cases[] = {
        // Parent 100..500 wide, 100..500 high; taken from y 130: centre (300, 315).
        {"fits", {200, 100}, {100, 100, 400, 400}, {200, 265}},
        {"touches the screen edges", {400, 370}, {100, 100, 400, 400}, {100, 130}},
        {"off the left edge", {300, 100}, {-100, 100, 200, 400}, {350, 350}},
        {"off the bottom", {200, 300}, {100, 600, 400, 200}, {400, 250}},
        {"larger than the parent but inside the screen",
         {600, 500},
         {300, 200, 200, 200},
         {100, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centredOverParent(c.window, c.parent, screen), c.corner);
    }
}

// 1600x1000 at twice the scale is 800x500, less a panel.
TEST(MainWindowSizeTest, IsThePreferredSizeUnlessItTakesMoreThanNineTenthsOfTheScreen) {
    // Each side is capped at nine tenths of the area. A width of 800 by a height of 470 gives
    // 720x423, while a 1000 square caps only the width, at 900.
    const QSize preferred(960, 620);
    EXPECT_EQ(defaultWindowSize(preferred, {0, 0, 1920, 1040}), QSize(960, 620));
    EXPECT_EQ(defaultWindowSize(preferred, {0, 30, 800, 470}), QSize(720, 423));
    EXPECT_EQ(defaultWindowSize(preferred, {0, 0, 1000, 1000}), QSize(900, 620));
}

TEST(FitInsideTest, MovesAndShrinksOnlyWhatReachesOutside) {
    // A rectangle that reaches outside the area is moved back in, and it is shrunk only along a
    // side longer than the area. For example, 700+300 passes 899, so x becomes 900-300 = 600.
    const QRect available(100, 30, 800, 500);  // 100..899 wide, 30..529 high
    struct Case {
        const char* name;
        QRect wanted;
        QRect fitted;
    };
    const Case cases[] = {
        {"inside", {200, 100, 300, 200}, {200, 100, 300, 200}},
        {"exactly the area", {100, 30, 800, 500}, {100, 30, 800, 500}},
        {"off the bottom right", {700, 400, 300, 200}, {600, 330, 300, 200}},
        {"above and left", {-50, 0, 300, 200}, {100, 30, 300, 200}},
        {"on a screen that is gone", {3000, 2000, 300, 200}, {600, 330, 300, 200}},
        {"larger than the area", {50, 10, 1200, 900}, {100, 30, 800, 500}},
        {"wider only", {300, 100, 1000, 200}, {100, 100, 800, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitInside(c.wanted, available), c.fitted);
    }
}

// A placement round-trips through one section. Unreadable pane sizes drop only the sizes, while a
// zero width drops the whole placement.
TEST(MainPlacementTest, RoundTripsThroughItsSectionAndDropsWhatItCannotRead) {
    test::ScratchDir dir;
    const auto file = dir.path() / "registry.ini";
    const std::string section = "Software\\Maker\\Window";
    EXPECT_FALSE(readMainPlacement(file, section));
    // The negative x must come back exactly as it was written.
    const MainPlacement kept{{-20, 40, 1000, 700}, true, Qt::Vertical, {200, 480}};
    ASSERT_TRUE(writeMainPlacement(file, section, kept));
    EXPECT_EQ(readMainPlacement(file, section), kept);
    EXPECT_EQ(profile::getString(file, section, "PaneSizes"), "200,480");

    // A non-number, a zero, a wrong separator and a negative size each leave the pane sizes empty
    // but the window rectangle still read.
    for (const char* sizes : {"200,x", "0,480", "200;480", "-5,3"}) {
        SCOPED_TRACE(sizes);
        profile::writeString(file, section, "PaneSizes", sizes);
        const auto read = readMainPlacement(file, section);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->paneSizes.isEmpty());
        EXPECT_EQ(read->normal, kept.normal);
    }
    profile::writeString(file, section, "Width", "0");
    EXPECT_FALSE(readMainPlacement(file, section));
}

}  // namespace
}  // namespace tv
