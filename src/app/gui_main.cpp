/*
 * Starts the windowed program. Before Qt is created, it checks that every window option that needs
 * a value has one and that a display exists. Both checks can fail without Qt ever touching the
 * display. After QApplication has removed Qt's own arguments, parse turns what is left into
 * StartOptions. Program::start builds the main window, which then gets the editor table and
 * setting outlines. The window then shows a splash or opens the connect dialog once the event loop
 * runs.
 */
#include "app/gui_main.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/cli.h"
#include "app/editor_table.h"
#include "app/setting_outlines.h"
#include "shell/pane_wnd.h"
#include "shell/qt_prompter.h"
#include "shell/startup.h"
#include "shell/title_fitter.h"

namespace tv {

namespace {

constexpr const char* kNoDisplay =
    "tvconfig: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY\n"
    "is set).\n"
    "Without a display, use the command line:\n"
    "  tvconfig download --host HOST [--port PORT] --logon NAME   (password: TVCONFIG_PASSWORD)\n"
    "  tvconfig update\n"
    "  tvconfig command NAME\n"
    "(see tvconfig --help), or run the window on a virtual display: xvfb-run -a tvconfig\n";

constexpr const char* kWindowUsage =
    "Usage: tvconfig [--home DIR] [--connect-host HOST] [--connect-port PORT]\n"
    "                [--connect-logon NAME] [--no-splash]\n"
    "The --connect-* values fill the connect dialog when it first opens; its password field\n"
    "takes TVCONFIG_PASSWORD when that is set. See tvconfig --help for the command line.\n";

// true marks an option that takes the next argument as its value.
const std::map<std::string, bool>& windowOptions() {  // option -> takes a value
    static const std::map<std::string, bool> options{
        {"--home", true},          {"--connect-host", true}, {"--connect-port", true},
        {"--connect-logon", true}, {"--no-splash", false},
    };
    return options;
}

// The first of the window's options that lacks its value, before Qt or the display is asked
// for anything; none when each has one.
std::optional<std::string> optionWithoutValue(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const auto known = windowOptions().find(argv[i]);
        if (known == windowOptions().end() || !known->second) continue;
        // A following argument that starts with "--" counts as a missing value: "--home
        // --no-splash" reports "--home".
        if (i + 1 >= argc || std::string(argv[i + 1]).starts_with("--")) return known->first;
        ++i;
    }
    return std::nullopt;
}

bool hasDisplay() {
    // Any one of these set and non-empty is enough. QT_QPA_PLATFORM counts because it can choose a
    // platform that needs neither DISPLAY nor WAYLAND_DISPLAY.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

std::optional<StartOptions> parse(int argc, char** argv) {
    StartOptions options;
    std::map<std::string, std::string> values;
    for (int i = 1; i < argc; ++i) {
        const auto known = windowOptions().find(argv[i]);
        if (known == windowOptions().end() || (known->second && i + 1 >= argc)) {
            std::fprintf(stderr, "tvconfig: unexpected argument '%s'\n\n%s", argv[i], kWindowUsage);
            return std::nullopt;
        }
        // When an option is given twice, the later value wins.
        values[known->first] = known->second ? argv[++i] : "";
    }
    options.home = values["--home"];
    options.prefill.host = values["--connect-host"];
    options.prefill.port = values["--connect-port"];
    options.prefill.logon = values["--connect-logon"];
    // Only the presence of "--no-splash" matters; it has no value.
    options.splash = values.count("--no-splash") == 0;
    // The password is read from the environment only when some --connect-* value was given.
    if (!options.prefill.empty()) {
        // Taken once and removed, so that no program started from the window inherits it.
        if (const char* password = std::getenv("TVCONFIG_PASSWORD"))
            options.prefill.password = password;
        ::unsetenv("TVCONFIG_PASSWORD");
    }
    return options;
}

}  // namespace

bool isWindowInvocation(int argc, char** argv) {
    // Only the first argument is checked, so "tvconfig --home DIR download" counts as a window
    // start; parse then rejects "download".
    return argc < 2 || windowOptions().count(argv[1]) != 0;
}

int runWindow(int argc, char** argv) {
    // Checked before QApplication exists, so a missing value is reported even when no display
    // exists.
    if (const auto option = optionWithoutValue(argc, argv))
        return usageError(*option + " needs a value");
    if (!hasDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    QApplication app(argc, argv);  // takes out Qt's own options
    QApplication::setApplicationName(QStringLiteral("TVConfig"));
    TitleFitter titles;
    app.installEventFilter(&titles);
    const auto options = parse(argc, argv);
    // Status 2 for an argument the window does not take; parse has already printed the usage.
    if (!options) return 2;

    QtPrompter prompter(nullptr);
    auto program = Program::start(*options, prompter);
    if (!program) return kStartupFailed;
    PaneWnd& window = program->window();
    window.setEditors(editorTable());
    window.setSettingOutlines(settingOutlines());
    window.show();
    // The queued call runs only once app.exec() starts the event loop, so the connect dialog opens
    // after the window is shown.
    if (options->splash)
        window.showSplash();
    else
        QMetaObject::invokeMethod(
            &window, [&window] { window.runCommand(cmd::Connect); }, Qt::QueuedConnection);
    return app.exec();
}

}  // namespace tv
