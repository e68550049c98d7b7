#pragma once
// The record the "Alias Editor" edits: the two fields of a new alias, the accounts offered
// for the actual address, the five alias options of [Special] and the alias lines. Every rule
// of the editor lives here; the dialog only moves text in and out.
#include "editors/rules/alias_directory.h"
#include "session/prompter.h"
#include "shell/binding.h"
#include "shell/binding_record.h"
#include "store/key_store.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The alias options in the order the dialog shows them.
std::span<const Binding> aliasOptionBindings();

class AliasEditorData {
  public:
    static constexpr std::size_t kFieldMax = 127;

    AliasEditorData();

    // Options and lines. An empty filter loads every line and makes this the full list;
    // otherwise only the lines whose actual side, taken as a pattern, matches the filter (an
    // account's address) are loaded, and the filter becomes the actual address.
    void load(KeyStore& store, std::string_view filter);
    // One drop-down choice per account, "address (full name)", sorted ignoring case.
    void loadChoices(AliasDirectory& directory);

    // The "&Add" button: checks the two fields and, when they pass, appends their line and
    // clears the alias field. A refusal shows its message and changes nothing.
    bool add(Prompter& prompter, AliasDirectory& directory);
    // Takes the line apart into the two fields and removes it from the list.
    void edit(std::size_t index);
    // Removes the lines at those positions and drops their aliases from the LDAP address
    // book; progress(done, total) follows each line.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    void remove(std::vector<std::size_t> indices, AliasDirectory& directory,
                const Progress& progress = {});
    // Moves a line one place; returns where it is now.
    std::size_t moveUp(std::size_t index);
    std::size_t moveDown(std::size_t index);

    // Options and file, for a full list only (a filtered one returns at once); each only when
    // it changed since load. Returns an empty string on success, else why the file could not
    // be written.
    std::string save(KeyStore& store) const;

    std::string alias;
    std::string actual;
    std::vector<std::string> choices;
    BindingRecord options;
    std::vector<std::string> lines;
    bool fullList = false;

  private:
    std::vector<std::string> loadedLines_;
};

}  // namespace tv
