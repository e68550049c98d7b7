#pragma once
// The listening side: 127.0.0.1 only, one session at a time.
#include <cstdint>

#include "tools/tvserver-sim/sim_session.h"

namespace tv::sim {

// Prints "listening on 127.0.0.1:<port>" (port 0 picks a free one) and serves sessions until
// SIGTERM or SIGINT, or after the first one with `once`. Returns the process exit code.
int serve(const ServerConfig& config, std::uint16_t port, bool once);

}  // namespace tv::sim
