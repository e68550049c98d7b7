/*
 * Reads and writes the DomainFetch header list and presents it to the page as one field.
 * readParseHeaders reads the numbered names only after finding the marker key, and gives each a
 * trailing colon; writeParseHeaders clears the section, then writes the marker and the names.
 * ParseHeadersSource hands every other field straight to the KeyStoreSource. For the list field it
 * converts between the stored names and a multi-string, and it remembers when it served the
 * defaults so that commit stores them first.
 */
#include "editors/collection/parse_headers.h"

#include "store/file_ids.h"
#include "store/multi_string.h"

namespace tv {

namespace {

constexpr std::string_view kSection = "ParseHeaders";
constexpr std::string_view kMarkKey = "Section";
constexpr std::string_view kPresent = "Present";
constexpr std::string_view kPrefix = "Hdr";
constexpr std::size_t kNameMax = 255;

}  // namespace

std::string withColon(std::string_view header) {
    std::string name(header);
    // "To" becomes "To:", "To:" stays as it is, and an empty name becomes ":".
    if (name.empty() || name.back() != ':') name += ':';
    return name;
}

std::optional<std::vector<std::string>> readParseHeaders(KeyStore& store) {
    // An absent marker reads as the empty default, which never equals kPresent, so the list counts
    // as never written.
    if (store.getString(kSection, kMarkKey, "", kNameMax, fileid::kDomainFetch) != kPresent)
        return std::nullopt;
    std::vector<std::string> headers =
        store.getNumbered(kSection, kPrefix, kNameMax, 0, fileid::kDomainFetch);
    for (std::string& header : headers) header = withColon(header);
    return headers;
}

bool writeParseHeaders(KeyStore& store, std::span<const std::string> headers) {
    // The && chain stops at the first step that fails, so a failed delete writes neither the
    // marker nor the names.
    return store.deleteSection(kSection, fileid::kDomainFetch) &&
           store.setString(kSection, kMarkKey, kPresent, fileid::kDomainFetch) &&
           store.setNumbered(kSection, kPrefix, headers, fileid::kDomainFetch);
}

bool ParseHeadersSource::isList(const FieldRef& field) {
    return field.source == FieldSource::Derived && field.name == kParseHeaders.name;
}

std::string ParseHeadersSource::read(const FieldRef& field) {
    if (!isList(field)) return keys_.read(field);
    const std::optional<std::vector<std::string>> headers = readParseHeaders(keys_.store());
    // The flag is recomputed on every read of the list, so a later read that finds the marker
    // clears it.
    unwritten_ = !headers;
    return headers ? joinMultiString(*headers) : std::string(kDefaultParseHeaders);
}

void ParseHeadersSource::write(const FieldRef& field, std::string_view value) {
    if (!isList(field)) {
        keys_.write(field, value);
        return;
    }
    store(splitMultiString(value));
}

std::string ParseHeadersSource::commit() {
    // Stores the defaults that were shown but never edited before the key source commits.
    if (unwritten_) store(splitMultiString(kDefaultParseHeaders));
    return keys_.commit();
}

void ParseHeadersSource::store(std::span<const std::string> headers) {
    unwritten_ = false;
    keys_.writeKeys(fileid::kDomainFetch,
                    [headers](KeyStore& store) { return writeParseHeaders(store, headers); });
}

}  // namespace tv
