#include "tools/tvserver-sim/sim_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>

#include "tools/tvserver-sim/sim_connection.h"

namespace tv::sim {

namespace {

constexpr std::chrono::seconds kIdleTimeout{300};
// How often the accept loop looks at the stop flag.
constexpr int kStopPollMs = 250;

// Set only by the signal handler and read by the accept loop; volatile sig_atomic_t is the type a
// handler may safely write.
volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int) {
    stopRequested = 1;
}

void installSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;  // no restart: a blocked read returns and the session ends
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // With SIGPIPE ignored, writing to a closed peer fails with an error instead of ending the
    // process.
    sigaction(SIGPIPE, &ignore, nullptr);
}

int fail(const char* what) {
    std::cerr << "tvserver-sim: " << what << ": " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace

int serve(const ServerConfig& config, std::uint16_t port, bool once) {
    installSignals();
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return fail("socket");
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After bind, getsockname fills in the port the kernel chose when port is 0, and the printed
    // line reports that port.
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int result = fail("cannot listen");
        ::close(listener);
        return result;
    }
    std::cout << "listening on 127.0.0.1:" << ntohs(address.sin_port) << std::endl;

    int result = 0;
    while (!stopRequested) {
        pollfd ready{listener, POLLIN, 0};
        // A poll time-out, or an EINTR from a stop signal, goes back to the loop condition, which
        // then sees stopRequested.
        if (::poll(&ready, 1, kStopPollMs) <= 0) continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Transient accept failures return to polling; any other error ends the server with
            // exit code 1.
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
            result = fail("accept");
            break;
        }
        Connection connection(fd, kIdleTimeout);
        try {
            runSession(connection, config);
        } catch (const std::exception& e) {  // one broken session must not end the server
            std::cerr << "tvserver-sim: session ended: " << e.what() << '\n';
        }
        // With once, the server stops after the first session whatever its outcome, exception
        // included.
        if (once) break;
    }
    ::close(listener);
    return result;
}

}  // namespace tv::sim
