#pragma once
// Directive lines that editors queue while the administrator works offline; the next upload
// carries them.
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class PendingDirectives {
  public:
    // CR and LF are removed so that no value inside a directive can start a directive line
    // of its own.
    void append(std::string_view line);
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    // Drops the directives of added, changed and deleted accounts, once the account database
    // has been put back to a state they do not describe.
    void dropAccountDirectives();

  private:
    std::vector<std::string> lines_;
};

// True for a line whose first twelve characters are "+DELETE USER"; these travel before
// "+APPLY".
bool isDeletionDirective(std::string_view line);

}  // namespace tv
