// The default web rights as an account is given them: read in upper case, and stored first as
// the installation default when the web rights file has none.
#include "store/web_rights.h"

#include "file_key_store.h"
#include "store/file_ids.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tv {
namespace {

constexpr const char* kInstalled = "YYNNNYNYNNNNNNYNY";

TEST(DefaultWebRights, ReadInUpperCaseAndStoredWhenMissing) {
    struct Case {
        const char* name;
        const char* file;
        const char* expected;
        bool stored;  // the installation default written to the file
    };
    const Case cases[] = {
        {"small letters", "[_Default_]\r\nAccess=yynnnynynnnnnnyny\r\n", kInstalled, false},
        {"a short string stays short", "[_Default_]\r\nAccess=YnY\r\n", "YNY", false},
        {"letters past the read are left off", "[_Default_]\r\nAccess=NYNNNYNYNNNNNNYNYYYxx\r\n",
         "NYNNNYNYNNNNNNYNYYY", false},
        {"an empty string", "[_Default_]\r\nAccess=\r\n", kInstalled, true},
        {"no string at all", "[Other]\r\nAccess=NNN\r\n", kInstalled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FileKeyStore store;
        store.writeFile(fileid::kWebAccess, c.file);
        bool stored = !c.stored;
        const std::optional<std::string> rights = defaultWebRights(store, stored);
        ASSERT_TRUE(rights.has_value());
        EXPECT_EQ(*rights, c.expected);
        EXPECT_EQ(stored, c.stored);
        if (c.stored) {
            EXPECT_EQ(store.getString("_Default_", "Access", "", 0, fileid::kWebAccess),
                      kInstalled);
        }
    }
}

}  // namespace
}  // namespace tv
