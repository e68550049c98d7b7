#pragma once
// The program's three run-time libraries as one set: the user database, the list database and
// the process library, loaded and released as the sessions and Reset require.
#include <filesystem>

#include "platform/module_loader.h"
#include "session/session_host.h"
#include "store/ntutil_loader.h"
#include "store/tvlist_loader.h"
#include "store/tvuser_key_store.h"
#include "store/tvuser_loader.h"

namespace tv {

class ProgramLibraries : public SessionLibraries {
  public:
    explicit ProgramLibraries(const std::filesystem::path& programHome,
                              const std::filesystem::path& moduleDir = executableDir());

    void unloadAll() override;
    int checkUserLibrary() override;
    int loadProcessLibrary() override { return process_.load(); }
    int loadConfiguredUserLibrary() override { return user_.loadForConfiguration(); }
    int loadListLibrary() override { return list_.load(); }
    void startServing() override;
    int unreadAccountLines() override {
        return user_.isLoaded() ? user_.api().TV_SkippedUserLines() : 0;
    }
    KeyStore* keyStore() override { return user_.isLoaded() ? &keys_ : nullptr; }

    TvUserLibrary& user() { return user_; }
    TvListLibrary& list() { return list_; }
    NtUtilLibrary& process() { return process_; }

  private:
    TvUserLibrary user_;
    TvListLibrary list_;
    NtUtilLibrary process_;
    TvUserKeyStore keys_;
};

}  // namespace tv
