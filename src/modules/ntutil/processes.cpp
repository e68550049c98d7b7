// Starting programs from an argument vector, without a shell.
#include "store/ntutil_api.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// The argument vector in the form the system calls take; null when there is no program.
char* const* argumentsOf(const NTUtilCommand* command) {
    if (!command || !command->argv || !command->argv[0]) return nullptr;
    return const_cast<char* const*>(command->argv);
}

bool waitFor(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return true;
}

// Reports why the program could not be started to the waiting parent, then ends this process.
[[noreturn]] void failChild(int fd) {
    const int err = errno;
    [[maybe_unused]] const ssize_t n = ::write(fd, &err, sizeof err);
    ::_exit(127);
}

}  // namespace

extern "C" {

int RunProcess(const NTUtilCommand* command) {
    char* const* argv = argumentsOf(command);
    pid_t pid = 0;
    if (!argv || ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    return waitFor(pid, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

// Forks twice so that the program is adopted by init and never stays behind as a zombie of the
// caller. The pipe closes on a successful exec and carries errno when the exec fails. Between
// fork and exec only async-signal-safe calls are made.
int StartProcess(const NTUtilCommand* command) {
    char* const* argv = argumentsOf(command);
    int fds[2];
    if (!argv || ::pipe2(fds, O_CLOEXEC) != 0) return 0;
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(fds[0]);
        const pid_t program = ::fork();
        if (program == 0) {
            ::execvp(argv[0], argv);
            failChild(fds[1]);
        }
        if (program < 0) failChild(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    int status = 0;
    bool started = middle > 0 && waitFor(middle, status);
    if (started) {
        int err = 0;
        ssize_t n;
        do {
            n = ::read(fds[0], &err, sizeof err);
        } while (n < 0 && errno == EINTR);
        started = n == 0;
    }
    ::close(fds[0]);
    return started ? 1 : 0;
}

}  // extern "C"
