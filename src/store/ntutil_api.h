#pragma once
// C interface of the system utilities library (NTUtil.so): starting programs, network logons
// and system services. Both the library and the program include this header; the entry point
// list drives the declarations and the loader's table alike.
//
// Programs are started from an argument vector (argv[0] is the program, searched in PATH when it
// holds no '/'), never through a shell, so no argument can change what is run.
//
// The logon record names the account a program should run under on the server's own system.
// Here programs always run with the rights of the program that starts them: the record is
// accepted and not used, and no network logon exists (LogonNetwork and LogoffNetwork report
// failure). Services are not controlled from here: starting and stopping fail, and no service
// is reported running.
//
// Entry point list format: X(return type, name, (parameters)).

// Size of each text field of the logon record, terminator included.
#define NTUTIL_LOGON_FIELD_SIZE 32

typedef struct NTUtilLogon {
    char logonName[NTUTIL_LOGON_FIELD_SIZE];
    char password[NTUTIL_LOGON_FIELD_SIZE];
    char domain[NTUTIL_LOGON_FIELD_SIZE];
} NTUtilLogon;

// What RunProcess and StartProcess take: the logon, then the program and its arguments.
typedef struct NTUtilCommand {
    NTUtilLogon logon;
    const char* const* argv;  // ended by a null pointer; argv[0] is the program
} NTUtilCommand;

#define NTUTIL_ENTRY_POINTS(X)                                                              \
    /* Runs the program and waits for it; non-zero when it ran and exited with status 0. */ \
    X(int, RunProcess, (const NTUtilCommand* command))                                      \
    /* Starts the program and returns at once; non-zero when it was started. The program */ \
    /* is not a child of the caller: nothing is left to wait for.                        */ \
    X(int, StartProcess, (const NTUtilCommand* command))                                    \
    X(int, LogonNetwork, (const NTUtilLogon* logon))                                        \
    X(int, LogoffNetwork, (void))                                                           \
    X(int, NT_ServiceStart, (const char* serviceName))                                      \
    X(int, NT_ServiceStop, (const char* serviceName))                                       \
    X(int, NT_ServiceIsRunning, (const char* serviceName))

// The library builds with hidden symbols; only the entry points are exported.
#if defined(__GNUC__)
#define NTUTIL_EXPORT __attribute__((visibility("default")))
#else
#define NTUTIL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif
#define NTUTIL_DECLARE_ENTRY(ret, name, params) NTUTIL_EXPORT ret name params;
NTUTIL_ENTRY_POINTS(NTUTIL_DECLARE_ENTRY)
#ifdef __cplusplus
}
#endif
