// The alias file: whatever it holds, its entries are pieces of its lines, in file order, of at
// most kAliasLineMax characters, that a save writes back to a file reading the same; and the
// parts of an entry written again as the editor writes a line read the same.
#include "editors/rules/alias_file.h"
#include "store/file_ids.h"
#include "store/file_key_store.h"

#include "require.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tv;
    using fuzz::require;
    static test::FileKeyStore store;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    store.writeFile(fileid::kAliases, file);
    const std::vector<std::string> entries = readAliasFile(store);
    std::size_t from = 0;  // entries are verbatim pieces of the file, in file order
    for (const std::string& entry : entries) {
        require(!entry.empty() && entry.size() <= kAliasLineMax);
        require(entry.find('\n') == std::string::npos && entry.front() != '#');
        from = file.find(entry, from);
        require(from != std::string_view::npos);
        from += entry.size();
        if (entry.find('=') == std::string::npos) continue;
        require(entry.ends_with(actualPattern(entry)));
        require(entry.starts_with(aliasBeforeLastEquals(entry)));
        const std::string again = aliasLine(aliasPart(entry), actualPart(entry));
        require(aliasPart(again) == aliasPart(entry) && actualPart(again) == actualPart(entry));
    }
    require(writeAliasFile(store, entries).empty());
    require(readAliasFile(store) == entries);
    return 0;
}
