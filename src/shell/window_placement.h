#pragma once
// Where windows open: sheets in the middle of the screen, most dialogs over their parent, the
// main window where it was left.
#include <QList>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string>

class QSplitter;
class QWidget;

namespace tv {

// The top-left corner that centres a window of that size over the parent's rectangle taken
// with its top 30 pixels lower; the centre of the screen instead when the window would then
// reach outside the screen.
QPoint centredOverParent(QSize window, const QRect& parent, const QRect& screen);

// The available area of the screen a window opens on: its parent's screen, else its own.
QRect screenArea(const QWidget& window);

// Moves the window, size unchanged (frame included), to the centre of its screen.
void centreOnScreen(QWidget& window);

// Moves the window over its parent as centredOverParent says; on the screen without a parent.
void centreOnParent(QWidget& window);

// The preferred size, shrunk where it would take more than nine tenths of the available area.
QSize defaultWindowSize(QSize preferred, const QRect& available);

// The rectangle shrunk to the available area where it is larger, then moved into it.
QRect fitInside(QRect wanted, const QRect& available);

// What the main window keeps of its placement between runs.
struct MainPlacement {
    QRect normal;  // the window's area (frame excluded) when neither maximised nor minimised
    bool maximized = false;
    Qt::Orientation orientation = Qt::Horizontal;  // of the splitter between the panes
    QList<int> paneSizes;                          // empty: the panes share by default
    bool operator==(const MainPlacement&) const = default;
};

// A placement in one section of a settings file; nothing when the section holds no area.
std::optional<MainPlacement> readMainPlacement(const std::filesystem::path& file,
                                               const std::string& section);
bool writeMainPlacement(const std::filesystem::path& file, const std::string& section,
                        const MainPlacement& placement);

// The main window's placement, read when the window is made and written when it closes.
class MainWindowPlacement {
  public:
    MainWindowPlacement(QWidget& window, QSplitter& panes, std::filesystem::path file,
                        std::string section);

    // Before the window is shown: the kept area fitted to the screen it was on (the window's
    // own screen when that one is gone) and maximised when it was; else the preferred size
    // centred on the window's screen.
    void place(QSize preferred);
    // Once the window has its size: the panes as kept; false when nothing was kept.
    bool restorePanes();
    // False when the settings file could not be written.
    bool save() const;

  private:
    QWidget& window_;
    QSplitter& panes_;
    std::filesystem::path file_;
    std::string section_;
    std::optional<MainPlacement> kept_;
};

}  // namespace tv
