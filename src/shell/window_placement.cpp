/*
 * Computes window positions from screen and parent geometry, and keeps the main window's placement
 * in one section of a profile file. The free functions do the geometry. MainWindowPlacement ties
 * them to one window and one splitter. place loads the kept placement into kept_ and applies it.
 * restorePanes then applies the kept splitter orientation and sizes from kept_, so it depends on
 * place having run first. save writes the current normal geometry, maximised state and panes back.
 */
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <algorithm>
#include <charconv>

#include "common/strings.h"
#include "platform/profile.h"

namespace tv {

namespace {

constexpr int kParentTopOffset = 30;
constexpr const char* kVertical = "Vertical";

// Parses comma-separated positive integers: "300,500" gives {300, 500}. An entry that is not a
// number, is zero or negative, or has leading spaces makes the whole result empty. An empty string
// also gives an empty list.
QList<int> parseSizes(const std::string& text) {
    QList<int> sizes;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        int size = 0;
        const auto [next, error] = std::from_chars(at, end, size);
        if (error != std::errc() || size <= 0) return {};
        sizes.append(size);
        at = next;
        if (at < end && *at++ != ',') return {};
    }
    return sizes;
}

std::string sizesText(const QList<int>& sizes) {
    std::string text;
    // The comma goes only between entries: {300, 500} gives "300,500".
    for (int size : sizes) text += (text.empty() ? "" : ",") + std::to_string(size);
    return text;
}

QPoint centredIn(QSize window, const QRect& area) {
    // Uses integer halves, so a window larger than the area gets a corner before the area's
    // origin. For example, a 400x300 window in (0,0,1000,800) goes to (300,250).
    return {area.x() + (area.width() - window.width()) / 2,
            area.y() + (area.height() - window.height()) / 2};
}

}  // namespace

QRect screenArea(const QWidget& window) {
    const QWidget* anchor = window.parentWidget() ? window.parentWidget() : &window;
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

QPoint centredOverParent(QSize window, const QRect& parent, const QRect& screen) {
    // The parent's top edge is moved 30 pixels down before centring. If the window would not fit
    // entirely on the screen there, it is centred on the screen instead.
    const QPoint corner = centredIn(window, parent.adjusted(0, kParentTopOffset, 0, 0));
    return screen.contains(QRect(corner, window)) ? corner : centredIn(window, screen);
}

void centreOnScreen(QWidget& window) {
    window.move(centredIn(window.frameGeometry().size(), screenArea(window)));
}

void centreOnParent(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    if (!parent) {
        centreOnScreen(window);
        return;
    }
    // The window is centred over the parent's top-level window and its frame, not over the parent
    // widget itself.
    window.move(centredOverParent(window.frameGeometry().size(), parent->window()->frameGeometry(),
                                  screenArea(window)));
}

QSize defaultWindowSize(QSize preferred, const QRect& available) {
    // For example, a preferred size of 2000x900 on a 1920x1080 area gives 1728x900.
    return preferred.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

QRect fitInside(QRect wanted, const QRect& available) {
    // The rectangle is shrunk first, so each clamp's upper bound is never below its lower bound.
    // For example, (1800,100,400,300) in (0,0,1920,1080) moves to a left edge of 1520.
    wanted.setSize(wanted.size().boundedTo(available.size()));
    wanted.moveLeft(std::clamp(wanted.left(), available.left(),
                               available.left() + available.width() - wanted.width()));
    wanted.moveTop(std::clamp(wanted.top(), available.top(),
                              available.top() + available.height() - wanted.height()));
    return wanted;
}

std::optional<MainPlacement> readMainPlacement(const std::filesystem::path& file,
                                               const std::string& section) {
    MainPlacement p;
    p.normal = QRect(
        profile::getInt(file, section, "Left", 0), profile::getInt(file, section, "Top", 0),
        profile::getInt(file, section, "Width", 0), profile::getInt(file, section, "Height", 0));
    // A missing section reads as zero width and height, which means there is nothing kept and
    // place falls back to the default size.
    if (p.normal.width() <= 0 || p.normal.height() <= 0) return std::nullopt;
    p.maximized = ReadYesNo(file, section, "Maximized", false);
    // The orientation is Vertical only when the stored text matches it, ignoring case. Anything
    // else leaves the orientation horizontal.
    if (equalsNoCase(profile::getString(file, section, "PaneOrientation"), kVertical))
        p.orientation = Qt::Vertical;
    p.paneSizes = parseSizes(profile::getString(file, section, "PaneSizes"));
    return p;
}

bool writeMainPlacement(const std::filesystem::path& file, const std::string& section,
                        const MainPlacement& p) {
    return profile::writeSection(
        file, section,
        {{"Left", std::to_string(p.normal.left())},
         {"Top", std::to_string(p.normal.top())},
         {"Width", std::to_string(p.normal.width())},
         {"Height", std::to_string(p.normal.height())},
         {"Maximized", p.maximized ? "Yes" : "No"},
         {"PaneOrientation", p.orientation == Qt::Vertical ? kVertical : "Horizontal"},
         {"PaneSizes", sizesText(p.paneSizes)}});
}

MainWindowPlacement::MainWindowPlacement(QWidget& window, QSplitter& panes,
                                         std::filesystem::path file, std::string section)
    : window_(window), panes_(panes), file_(std::move(file)), section_(std::move(section)) {}

void MainWindowPlacement::place(QSize preferred) {
    kept_ = readMainPlacement(file_, section_);
    // screenAt gives null when no screen holds the kept centre, for example when that monitor is
    // no longer connected. The window's own screen is then used.
    QScreen* screen = kept_ ? QGuiApplication::screenAt(kept_->normal.center()) : nullptr;
    if (!screen) screen = window_.screen();
    const QRect available = screen->availableGeometry();
    if (!kept_) {
        QRect area(QPoint(), defaultWindowSize(preferred, available));
        area.moveCenter(available.center());
        window_.setGeometry(area);
        return;
    }
    window_.setGeometry(fitInside(kept_->normal, available));
    // The fitted normal area is set first, so un-maximising later returns the window to that area.
    if (kept_->maximized) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

bool MainWindowPlacement::restorePanes() {
    // Sizes kept for a different number of panes are not applied, and the splitter keeps its
    // default split.
    if (!kept_ || kept_->paneSizes.size() != panes_.count()) return false;
    panes_.setOrientation(kept_->orientation);
    // Sizes kept for another window size are shared out in the same proportions.
    panes_.setSizes(kept_->paneSizes);
    return true;
}

bool MainWindowPlacement::save() const {
    return writeMainPlacement(
        file_, section_,
        {window_.normalGeometry(), window_.isMaximized(), panes_.orientation(), panes_.sizes()});
}

}  // namespace tv
