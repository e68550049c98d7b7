#pragma once
// A connect dialog for tests: confirms at once with the values it was given, or is cancelled.
#include "session/session_host.h"

namespace tv::test {

class FixedConnect : public ConnectDialog {
  public:
    bool run(SessionInfo& session) override {
        ++runs;
        if (cancel) return false;
        session = values;
        return true;
    }
    SessionInfo values;
    bool cancel = false;
    int runs = 0;
};

}  // namespace tv::test
