#pragma once
// The value source of the list editor's pages: the declared properties of one mailing list, read
// through the list database library and written, at commit, as the list editor writes a list
// file (list_file_writer.h), replacing the file at once. Writes wait in memory until then. A list
// without a file yet is a new list: it reads as the library's new-list values and its file is
// created by the first commit that changes anything.
//
// Member lines are kept as the file holds them unless the editor hands over the members; a list
// given a new address is written under it and its old file removed once the new one is written.
#include "store/list_members.h"
#include "store/refusals.h"
#include "store/tvlist_loader.h"
#include "store/value_source.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class ListSource : public ValueSource {
  public:
    // The list of that address, its file in workDir (the work directory of the library, which
    // stays loaded while the source is used).
    ListSource(const TvListApi& library, std::filesystem::path workDir, std::string address);

    // Flags read "Y" or "N"; numbers in decimal; the returned-mail address "[trash]" as empty.
    std::string read(const FieldRef& field) override;
    // A flag takes any spelling and is held as "Y" or "N". Refused, and reported by the next
    // commit: text over the property's length or holding a line break (it would add a line to
    // the file), a number that is not one, a ReplaceTo that names none of its keys.
    void write(const FieldRef& field, std::string_view value) override;
    // Rewrites the list file when any write changed a value; nothing otherwise. Refused: an
    // address that cannot name a list file, and a list whose file went away since it was opened
    // (writing it again would bring back a deleted list without its members).
    // Also refused: a new address that another list's file already has.
    std::string commit() override;

    // Held until the next commit, which then writes the file even when no property changed.
    void setMembers(std::vector<ListMember> members);
    void moveTo(std::string address);

    // The address the list was last written under (the one it was opened with before that).
    const std::string& address() const { return address_; }

  private:
    std::string stored(ListProperty property) const;
    std::string stringKey(std::string_view key) const;
    std::string writeFile();

    const TvListApi& library_;
    std::filesystem::path workDir_;
    std::string address_;
    bool existed_;
    std::map<ListProperty, std::string> pending_;
    std::optional<std::vector<ListMember>> members_;
    std::optional<std::string> newAddress_;
    Refusals refused_;
};

}  // namespace tv
