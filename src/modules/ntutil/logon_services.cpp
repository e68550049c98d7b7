// Network logons and system services: neither exists for this program here (see ntutil_api.h),
// so every request reports failure rather than pretending to have succeeded.
#include "store/ntutil_api.h"

extern "C" {

int LogonNetwork(const NTUtilLogon* /*logon*/) {
    return 0;
}

int LogoffNetwork(void) {
    return 0;
}

int NT_ServiceStart(const char* /*serviceName*/) {
    return 0;
}

int NT_ServiceStop(const char* /*serviceName*/) {
    return 0;
}

int NT_ServiceIsRunning(const char* /*serviceName*/) {
    return 0;
}

}  // extern "C"
