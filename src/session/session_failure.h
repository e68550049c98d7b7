#pragma once
// The one message a failed session shows: what failed on which host, and what became of the
// changes (nothing failed ever reaches the server).
#include <string>

#include "session/session_mode.h"

namespace tv {

// failure is the controller's reason, a phrase without a capital or a full stop.
std::string failedSessionText(SessionMode mode, const std::string& host,
                              const std::string& failure);

}  // namespace tv
