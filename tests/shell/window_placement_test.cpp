#include "shell/window_placement.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(CentredOverParentTest, CentresBelowTheParentTopOrOnTheScreenWhenItWouldNotFit) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QSize window;
        QRect parent;
        QPoint corner;
    };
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

}  // namespace
}  // namespace tv
