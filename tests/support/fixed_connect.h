#pragma once
// A connect dialog for tests: confirms at once with the values it was given.
#include "session/session_host.h"

namespace tv::test {

class FixedConnect : public ConnectDialog {
  public:
    bool run(SessionInfo& session) override {
        ++runs;
        session = values;
        return true;
    }
    SessionInfo values;
    int runs = 0;
};

}  // namespace tv::test
