// The name a new catalog may take, the entries a catalog can hold, and its file: the comment
// block kept, lines unchanged leave the file alone.
#include "editors/catalogs/catalog_file.h"

#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Checks the catalog rules without a window. catalogNameRefusal returns an empty string for a
// usable name, or else the refusal text. isCatalogEntry decides what a line may hold.
// catalogSource builds a LineSource whose load and save work on a catalog file in a directory,
// with save returning an empty string on success. The source gets its name through a callback that
// is read when it saves, so the CatalogSource fixture may set name after creating the source.
TEST(CatalogFile, NamesForANewCatalog) {
    const std::vector<std::string> existing{"Public", "Reports"};
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"Manuals", ""},
        {"price lists 2026", ""},
        {"", "You must enter a name for the catalog."},
        {"public", "A catalog with this name already exists."},
        {"REPORTS", "A catalog with this name already exists."},
        {"..", "The catalog name can't be used as a file name."},
        {"a/b", "The catalog name can't be used as a file name."},
        {"a\\b", "The catalog name can't be used as a file name."},
        {"a:b", "The catalog name can't be used as a file name."},
        {"what?", "The catalog name can't be used as a file name."},
        {"tab\there", "The catalog name can't be used as a file name."},
    };
    // Duplicates match regardless of letter case ("public" against "Public"). "..", slashes,
    // backslashes, colons, question marks and tabs are refused.
    for (const auto& c : cases)
        EXPECT_EQ(catalogNameRefusal(c.name, existing), c.refusal) << c.name;
}

TEST(CatalogFile, EntriesThatReadBack) {
    // A '#' is allowed after the first character; only a leading '#' is refused, which also keeps
    // the file's comment lines from reading back as entries.
    EXPECT_TRUE(isCatalogEntry("price-list.pdf"));
    EXPECT_TRUE(isCatalogEntry("notes #2.txt"));
    EXPECT_FALSE(isCatalogEntry("#hidden.txt"));
    EXPECT_FALSE(isCatalogEntry(""));
}

class CatalogSource : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name joins the run's random seed and the test's name, so no two tests
        // share a directory.
        dir =
            fs::temp_directory_path() /
            ("catalog_source_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const char* file) {
        std::string content;
        EXPECT_TRUE(readWholeFile(dir / file, content));
        return content;
    }

    fs::path dir;
    std::string name;
};

TEST_F(CatalogSource, AnExistingCatalogKeepsItsCommentBlock) {
    // The original uses LF endings and holds a blank line, so the next checks can show what is
    // kept and what is rewritten.
    const std::string original = "# Catalog: Public\n# kept\nprice-list.pdf\n\nprofile.txt\n";
    ASSERT_EQ(replaceFileAtomically(dir / "Public.cat", original), "");
    name = "PUBLIC";
    LineSource source = catalogSource(dir, [this] { return name; });
    const std::vector<std::string> lines = source.load();
    // Loading skips the comment lines and the blank line.
    EXPECT_EQ(lines, (std::vector<std::string>{"price-list.pdf", "profile.txt"}));
    EXPECT_EQ(source.save(lines), "");
    // Saving the same lines leaves the file byte for byte, LF endings included.
    EXPECT_EQ(read("Public.cat"), original);

    EXPECT_EQ(source.save(std::vector<std::string>{"profile.txt", "terms.pdf"}), "");
    // Saving different lines keeps the comment block as it was and writes the entries with CRLF.
    EXPECT_EQ(read("Public.cat"), "# Catalog: Public\n# kept\nprofile.txt\r\nterms.pdf\r\n");
    // The name "PUBLIC" was matched to the existing "Public.cat" instead of creating a new file
    // under that spelling.
    EXPECT_FALSE(fs::exists(dir / "PUBLIC.CAT"));
}

TEST_F(CatalogSource, ANewCatalogIsWrittenEvenEmpty) {
    LineSource source = catalogSource(dir, [this] { return name; });
    // With no file present, load gives an empty list.
    EXPECT_TRUE(source.load().empty());
    name = "Manuals";
    EXPECT_EQ(source.save({}), "");
    // Even an empty save writes the header line.
    EXPECT_EQ(read("Manuals.CAT"), "# Catalog: Manuals\r\n");
}

}  // namespace
}  // namespace tv
