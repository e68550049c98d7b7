/*
 * Builds the one failure message of a session: the mode chooses the wording and what became of the
 * changes, with the host and the reason inserted into it.
 */
#include "session/session_failure.h"

namespace tv {

std::string failedSessionText(SessionMode mode, const std::string& host,
                              const std::string& failure) {
    // An empty host reads as "the host"; every mode other than Gather and Update gets the wording
    // for a sent command.
    const std::string where = host.empty() ? std::string("the host") : host;
    switch (mode) {
        case SessionMode::Gather:
            return "The download from " + where + " failed: " + failure +
                   ".\r\n\r\nNo configuration was loaded.";
        case SessionMode::Update:
            return "The update of " + where + " failed: " + failure +
                   ".\r\n\r\nThe changes were not uploaded. They are kept for the next Update.";
        default:
            return "The command sent to " + where + " failed: " + failure +
                   ".\r\n\r\nNothing was uploaded.";
    }
}

}  // namespace tv
