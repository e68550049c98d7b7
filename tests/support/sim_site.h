#pragma once
// A generated sample site served by the simulated configuration port on 127.0.0.1, in a fresh
// temporary directory removed afterwards. Logons: "admin"/"secret" (administrator) and
// "super"/"secret" (supervisor).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/sim_process.h"

namespace tv::test {

class SimSite {
  public:
    explicit SimSite(int accounts = 8, int lists = 2) {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "tvsimsite-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        SimProcess maker({"--make-site", site().string(), "--accounts", std::to_string(accounts),
                          "--lists", std::to_string(lists)});
        made_ = maker.wait() == 0;
        std::ofstream(root_ / "users") << "admin:secret:administrator\nsuper:secret:supervisor\n";
    }
    ~SimSite() {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    SimSite(const SimSite&) = delete;
    SimSite& operator=(const SimSite&) = delete;

    bool made() const { return made_; }
    std::filesystem::path root() const { return root_; }
    std::filesystem::path site() const { return root_ / "site"; }

    // Starts serving (extra: fault options such as "--once"); the port, 0 on failure.
    int serve(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--site", site().string(), "--users",
                                      (root_ / "users").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        port_ = SimProcess::serve(server_, args);
        return port_;
    }
    void stop() { server_.reset(); }
    int port() const { return port_; }

  private:
    std::filesystem::path root_;
    bool made_ = false;
    std::unique_ptr<SimProcess> server_;
    int port_ = 0;
};

}  // namespace tv::test
