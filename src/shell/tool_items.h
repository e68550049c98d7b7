#pragma once
// What the two trees of the tool pane hold, built as plain data: "Tools" (one item per editor,
// each carrying the command it opens) and "Stats" (counts, queues and servers of the
// downloaded configuration).
#include <filesystem>
#include <string>
#include <vector>

#include "session/session_mode.h"
#include "shell/command_table.h"
#include "shell/server_switches.h"

namespace tv {

class KeyStore;

struct TreeNode {
    std::string text;
    int command = 0;  // 0: the item opens nothing
    std::vector<TreeNode> children;
};

struct ToolsContent {
    AccessLevel access = AccessLevel::None;
    std::string primaryDomain;
    std::vector<std::string> gateways;  // sections of Gateways.dat
    std::vector<std::string> catalogs;  // "*.CAT" files, without extension
    std::vector<std::string> lists;     // mailing list addresses
};

inline constexpr const char* kPrimaryDomainSuffix = " (Primary domain)";
inline constexpr const char* kAccountsItem = "Accounts";

// Empty while nothing is loaded; a supervisor gets the items of the commands open to them.
std::vector<TreeNode> toolsTree(const ToolsContent& content);

// The kind of the selection, from the command its item carries.
SelectedKind selectedKindOf(int command);

// The "Tools" content of the work directory: the primary domain, gateways and catalogs through
// the key store, the lists from the "*.grp" files.
ToolsContent readToolsContent(KeyStore& store, const std::filesystem::path& workDir,
                              AccessLevel access);

// "Statistics", "Queued mail" and "Servers" of the downloaded configuration.
std::vector<TreeNode> statsTree(KeyStore& store, const ServerSwitches& switches,
                                const std::filesystem::path& workDir, int accountCount);

}  // namespace tv
