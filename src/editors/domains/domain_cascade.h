#pragma once
// What follows a domain that is added, renamed or removed. A domain is part of every address,
// list file name and system alias of it, so a rename moves the accounts (with their message
// directories, web rights and auto-response lists), the domains file section, the aliases, the
// list files and the member lines and MultiFetch entries that name its addresses; a removal
// deletes its accounts with their traces, its lists, its system aliases, its section and, when
// asked, its GroupWare folders.
//
// A rename or a removal runs as one change: every file it may rewrite is kept first, and when any
// step fails each of them is put back and the account database reread, so that the work
// directory is as it was; the failure names the file.
#include "shell/editor_context.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

class FileSnapshot;
class KeyStore;
class ProgramLibraries;

class DomainCascade {
  public:
    // Told the text of each phase as it starts (the progress window's line).
    using Progress = std::function<void(std::string_view text)>;

    DomainCascade(KeyStore& store, std::filesystem::path workDir, ProgramLibraries& libraries,
                  Progress progress = {});
    explicit DomainCascade(EditorContext& context, Progress progress = {})
        : DomainCascade(context.store, context.workDir, context.libraries, std::move(progress)) {}

    // The system aliases of a new domain, each sent to the same mailbox of the primary domain;
    // a line the alias file holds already is not added twice.
    std::string add(std::string_view domain, std::string_view primary);
    // Renames a domain, the primary one included (which has no section in the domains file).
    // Returns an empty string when all of it was done, else why none of it was.
    std::string rename(std::string_view from, std::string_view to);
    // Removes a secondary domain; removeGroupWare also deletes the GroupWare folders of its
    // public-folder tree. Returns an empty string when all of it was done, else why none of it
    // was.
    std::string remove(std::string_view domain, bool removeGroupWare);

    // The folder of the domain's public folders ([Directories] PublicFolders, the domain and
    // ".IMAP"); empty when that setting names no absolute directory here.
    std::filesystem::path groupWareFolder(std::string_view domain);

  private:
    void tell(std::string_view text) const;
    // Keeps the files of the account database, the domains, the aliases and MultiFetch entries.
    std::string keepSettingsFiles(FileSnapshot& snapshot);
    // The failure, after every kept file was put back and the database reread.
    std::string undo(const FileSnapshot& snapshot, std::string failure);
    // Calls visit with each account of the domain (ignoring case) until it returns false; what
    // an enumeration changes is written when it ends.
    void forEachAccountIn(std::string_view domain, const std::function<bool(int account)>& visit);

    KeyStore& store_;
    std::filesystem::path workDir_;
    ProgramLibraries& libraries_;
    Progress progress_;
};

}  // namespace tv
