#pragma once
// The lines a list page edits, and its rules for adding, changing, moving and removing them.
// Lines nobody touched stay byte for byte as they were loaded.
#include "session/prompter.h"
#include "shell/list_config.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tv {

class EditableList {
  public:
    enum class Outcome {
        Added,          // or changed
        AlreadyListed,  // nothing changed; `row` is the entry that is already there
        Refused,        // the refusal has been shown
    };
    struct Result {
        Outcome outcome;
        std::size_t row = 0;
    };

    // A sorted list sorts what it is given.
    EditableList(ListConfig config, std::vector<std::string> lines);

    const ListConfig& config() const { return config_; }
    // Takes over lines that changed outside the list's own rules.
    void assign(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    std::vector<std::string> fields(std::size_t row) const;

    // The fields as typed: each text column is trimmed, checked and normalised, then the row
    // rules run, and a duplicate is turned away.
    Result add(std::vector<std::string> fields, Prompter& prompter);
    // As add, for the entry at `row`, which may keep its own key in other letter case.
    Result replace(std::size_t row, std::vector<std::string> fields, Prompter& prompter);

    // Rows in any order.
    void remove(std::span<const std::size_t> rows);
    // Moves each of the rows one place, as a block: rows already at the edge stay, and so do
    // the ones packed against them. Returns where the rows are now, ascending. Only a movable
    // list moves.
    std::vector<std::size_t> move(std::span<const std::size_t> rows, bool up);

  private:
    // The line for the fields, or nothing when they are refused.
    std::optional<std::string> check(std::vector<std::string>& fields, Prompter& prompter) const;
    // The row other than `except` that holds the same entry, or size().
    std::size_t findDuplicate(const std::string& line, std::size_t except) const;
    std::size_t insert(std::string line);

    ListConfig config_;
    std::vector<std::string> lines_;
};

}  // namespace tv
