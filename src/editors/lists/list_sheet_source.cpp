/*
 * Serves the list editor's fields from two places: Setting fields go to the settings store, and
 * all other fields go to the list. ArchiveCatalog is shown as a bare catalog name. store() commits
 * both places and combines their failure texts.
 */
#include "editors/lists/list_sheet_source.h"

#include "common/strings.h"

namespace tv {

// Keeps what follows the last backslash and drops the last extension. "dir\News.cat" gives "News",
// and a value without a dot is kept whole.
std::string catalogName(std::string_view value) {
    const std::size_t slash = value.find_last_of('\\');
    const std::string_view file = slash == std::string_view::npos ? value : value.substr(slash + 1);
    return std::string(file.substr(0, file.find_last_of('.')));
}

ListSheetSource::ListSheetSource(const TvListApi& library, KeyStore& store,
                                 std::filesystem::path workDir, std::string address)
    : list_(library, std::move(workDir), std::move(address)), settings_(store) {}

std::string ListSheetSource::read(const FieldRef& field) {
    if (field.source == FieldSource::Setting) return settings_.read(field);
    std::string value = list_.read(field);
    return field.listProperty() == ListProperty::ArchiveCatalog ? catalogName(value) : value;
}

void ListSheetSource::write(const FieldRef& field, std::string_view value) {
    if (field.source == FieldSource::Setting) {
        settings_.write(field, value);
        return;
    }
    // When the name is unchanged, ignoring case, the full stored value is written back so its path
    // and extension survive. Any other value is written as given.
    if (field.listProperty() == ListProperty::ArchiveCatalog) {
        const std::string stored = list_.read(field);
        if (equalsNoCase(catalogName(stored), value)) return list_.write(field, stored);
    }
    list_.write(field, value);
}

// Commits the settings even if the list commit failed. The two failure texts are joined by a line
// break, and an empty result means both commits succeeded.
std::string ListSheetSource::store() {
    std::string failure = list_.commit();
    if (std::string other = settings_.commit(); !other.empty())
        failure += (failure.empty() ? "" : "\r\n") + other;
    return failure;
}

}  // namespace tv
