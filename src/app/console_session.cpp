/*
 * Connects a configuration session to a plain terminal instead of a window. ConsoleHost keeps the
 * session's access level and pending directives in memory and writes each log line to stderr with
 * a millisecond timestamp. ConsoleProgress draws a one-line bar over itself, and only when stderr
 * is a terminal. ConsolePrompter prints each message with a caption, since nobody can answer it.
 * readPasswordFromTerminal reads one line from the controlling terminal with echo off.
 */
#include "app/console_session.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>

namespace tv {
namespace {

// "\r\n" inside a message becomes a plain line break on the terminal.
std::string plainLines(std::string text) {
    // Erasing only the '\r' of each pair leaves the '\n', so "a\r\nb" becomes "a\nb"; the search
    // starts again from the front after each erase.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

}  // namespace

void ConsoleHost::log(const std::string& text) {
    // Milliseconds let a log be read as a timing of the session's steps.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now.tv_sec));
    // tv_nsec divided by 1000000 gives whole milliseconds: 123456789 ns prints as ".123".
    std::fprintf(stderr, "%s.%03ld: %s\n", stamp, now.tv_nsec / 1000000, text.c_str());
}

void ConsoleHost::configurationLoaded(const std::vector<std::string>& listNames) {
    loaded_ = true;
    // Only the number of lists is kept, for listCount(); the names themselves are dropped.
    lists_ = listNames.size();
    log("Configuration loaded.");
}

// Decided once: when stderr is redirected to a file, the bar is never drawn, so no carriage
// returns or escape codes reach the file.
ConsoleProgress::ConsoleProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleProgress::open() {
    shown_ = true;
    percent_ = 0;
}

void ConsoleProgress::setText(const std::string& text) {
    text_ = text;
    draw();
}

void ConsoleProgress::setPercent(int percent) {
    // Repeating the same percent draws nothing, which keeps frequent calls from rewriting the
    // line.
    if (percent == percent_) return;
    percent_ = percent;
    draw();
}

void ConsoleProgress::close() {
    // "\r\033[K" returns to the line start and clears it, so the next log line does not begin
    // after the bar.
    if (shown_ && terminal_) std::fputs("\r\033[K", stderr);
    shown_ = false;
}

void ConsoleProgress::draw() {
    if (!shown_ || !terminal_) return;
    // Twenty cells of five percent each: 47 gives 9 '#' and 11 spaces.
    const int filled = percent_ / 5;
    std::fprintf(stderr, "\r\033[K[%s%s] %3d%% %s", std::string(filled, '#').c_str(),
                 std::string(20 - filled, ' ').c_str(), percent_, text_.c_str());
    std::fflush(stderr);
}

void ConsolePrompter::inform(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kCaptionInformation, plainLines(text).c_str());
}

bool ConsolePrompter::ask(const std::string& text) {
    std::fprintf(stderr, "%s: %s (answered No)\n", kCaptionQuestion, plainLines(text).c_str());
    // Nobody can answer, so every question is taken as No, and the message says so.
    return false;
}

int ConsolePrompter::choose(const std::string& text, const std::vector<std::string>&) {
    std::fprintf(stderr, "%s: %s (no answer)\n", kCaptionQuestion, plainLines(text).c_str());
    // -1 is no index into the buttons, so no button is chosen.
    return -1;
}

void ConsolePrompter::fail(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kCaptionError, plainLines(text).c_str());
}

std::optional<std::string> readPasswordFromTerminal(const std::string& prompt) {
    std::FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return std::nullopt;
    termios saved{};
    const int fd = ::fileno(tty);
    // Echo is turned off only if the terminal's settings could be read; otherwise the password is
    // read with echo on.
    const bool canHide = ::tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::fputs(prompt.c_str(), tty);
    std::fflush(tty);
    std::string password;
    int c;
    while ((c = std::fgetc(tty)) != EOF && c != '\n') password += static_cast<char>(c);
    // The saved settings go back before anything else is written, so the terminal keeps echoing
    // after this returns.
    if (canHide) ::tcsetattr(fd, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line break is printed here.
    std::fputs("\n", tty);
    std::fclose(tty);
    // If input ends before a newline, whatever was typed is discarded.
    if (c == EOF) return std::nullopt;
    return password;
}

}  // namespace tv
