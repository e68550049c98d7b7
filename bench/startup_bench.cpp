// Start-up of the window program to a shown main window, warm cache; the target is under
// 300 ms in all. Three parts add up to it:
//   - the process itself: exec, loading Qt and the program (timed by running
//     `tvconfig --version`, which stops before any window work), printed once;
//   - the QApplication (platform plugin, fonts), printed once;
//   - BM_StartToShownWindow: the start-up steps (home, registry values, both database
//     libraries, work directory, settings) and the main window until it is exposed and painted.
// BM_BareMainWindow is the reference: a QMainWindow with an empty menu bar, shown the same way.
// Runs offscreen unless a display is set (xvfb-run -a build/bin/startup_bench).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/module_loader.h"
#include "session/prompter.h"
#include "shell/pane_wnd.h"
#include "shell/startup.h"

extern char** environ;

namespace {

class SilentPrompter : public tv::Prompter {
  public:
    void inform(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool ask(const std::string&) override { return false; }
    void fail(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

std::filesystem::path benchHome() {
    static const std::filesystem::path home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tvstartup-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return home;
}

// Shows the window and waits until it is on screen and painted once.
void showAndPaint(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_StartToShownWindow(benchmark::State& state) {
    SilentPrompter prompter;
    tv::StartOptions options;
    options.home = benchHome().string();
    options.splash = false;
    for (auto _ : state) {
        auto program = tv::Program::start(options, prompter);
        if (!program) {
            state.SkipWithError("start-up failed");
            break;
        }
        showAndPaint(program->window());
        state.PauseTiming();
        program.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu(QStringLiteral("&File"));
        window->resize(960, 620);
        showAndPaint(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Mean wall time of `tvconfig --version` over some runs, in milliseconds.
double processFloorMs() {
    const std::string program = (tv::executableDir() / "tvconfig").string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--version"), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    constexpr int kRuns = 20;
    double total = 0;
    for (int i = 0; i <= kRuns; ++i) {  // the first run warms the cache and is not counted
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (i > 0) total += took.count();
    }
    posix_spawn_file_actions_destroy(&quiet);
    return total / kRuns;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QElapsedTimer timer;
    timer.start();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const double appMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("process floor (tvconfig --version): %.1f ms\n", processFloorMs());
    std::printf("QApplication construction: %.1f ms\n", appMs);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchHome());
    return 0;
}
