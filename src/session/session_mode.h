#pragma once
// What one session does after logging on, and the access level a download grants.

namespace tv {

enum class SessionMode : int {
    Gather = 1,
    Update = 2,
    ProcessQueues = 3,
    ProcessRetry = 4,
    ProcessBad = 5,
    ToggleSmtp = 6,
    TogglePop = 7,
    ToggleDomainFetch = 8,
    ToggleMultiFetch = 9,
    ToggleHelmweb = 10,
    ToggleQuillweb = 11,
    ToggleImap = 12,
    ToggleLdap = 13,
    ToggleAntivirus = 14,
    UpdateAntivirus = 15,
};

enum class AccessLevel : int { Administrator = 1, Supervisor = 2, None = 3 };

// How the log, the title and the command line name a level.
constexpr const char* accessLevelName(AccessLevel level) {
    switch (level) {
        case AccessLevel::Administrator:
            return "administrator";
        case AccessLevel::Supervisor:
            return "supervisor";
        case AccessLevel::None:
            break;
    }
    return "no access";
}

}  // namespace tv
