#pragma once
// The command line's side of a session: the log on stderr as "date time: event", a progress
// bar when stderr is a terminal, messages printed instead of boxes, and the configuration
// state of one run.
#include <optional>
#include <string>
#include <vector>

#include "session/prompter.h"
#include "session/session_host.h"

namespace tv {

class ConsoleHost : public SessionHost {
  public:
    AccessLevel accessLevel() const override { return access_; }
    void setAccessLevel(AccessLevel level) override { access_ = level; }
    PendingDirectives& pendingDirectives() override { return pending_; }
    void setChangesNotUploaded(bool) override {}
    void log(const std::string& text) override;
    void configurationLoaded(const std::vector<std::string>& listNames) override;

    bool loaded() const { return loaded_; }
    std::size_t listCount() const { return lists_; }

  private:
    AccessLevel access_ = AccessLevel::None;
    PendingDirectives pending_;
    bool loaded_ = false;
    std::size_t lists_ = 0;
};

class ConsoleProgress : public ProgressSink {
  public:
    ConsoleProgress();
    void open() override;
    void setText(const std::string& text) override;
    void setPercent(int percent) override;
    void close() override;

  private:
    void draw();
    bool terminal_;
    bool shown_ = false;
    std::string text_;
    int percent_ = 0;
};

class ConsolePrompter : public Prompter {
  public:
    void inform(const std::string& text) override;
    bool ask(const std::string& text) override;  // no one to answer: No
    void fail(const std::string& text) override;
    int choose(const std::string& text, const std::vector<std::string>& buttons) override;
};

// The connect "dialog" of the command line: the values given on it, checked beforehand.
class ConsoleConnect : public ConnectDialog {
  public:
    explicit ConsoleConnect(SessionInfo values) : values_(std::move(values)) {}
    bool run(SessionInfo& session) override {
        session = values_;
        return true;
    }

  private:
    SessionInfo values_;
};

// Reads a password from the terminal without echo; none when there is no terminal or its input
// ends before a line does.
std::optional<std::string> readPasswordFromTerminal(const std::string& prompt);

}  // namespace tv
