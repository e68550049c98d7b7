#pragma once
// The headers DomainFetch reads recipients from: section [ParseHeaders] of the DomainFetch
// settings, "Section" = "Present" once the list has been written and the names in "Hdr0",
// "Hdr1", ... each ending with ':'. A file whose list was never written gets the default list.
// The page edits the list as one derived field, a multi-string of the names.
#include "store/field_ref.h"
#include "store/key_store.h"
#include "store/key_store_source.h"
#include "store/value_source.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// As a multi-string: each name ended by NUL, then the closing NUL.
inline constexpr char kDefaultParseHeaderBytes[] =
    "X-POP3-Rcpt:\0Resent-To:\0To:\0Cc:\0Apparently-To:\0X-Apparently-To:\0\0";
inline constexpr std::string_view kDefaultParseHeaders{kDefaultParseHeaderBytes,
                                                       sizeof kDefaultParseHeaderBytes - 1};
inline constexpr FieldRef kParseHeaders{FieldSource::Derived, 0, "ParseHeaders",
                                        kDefaultParseHeaders, 255};

// The name as the server matches it, ending with ':'.
std::string withColon(std::string_view header);

// The names in list order, each with its ':'; nothing when the list was never written.
std::optional<std::vector<std::string>> readParseHeaders(KeyStore& store);
// Replaces the section: "Section" = "Present", then the names from "Hdr0" in order.
[[nodiscard]] bool writeParseHeaders(KeyStore& store, std::span<const std::string> headers);

// The settings of the DomainFetch sheet with the header list as the field kParseHeaders. A list
// never written reads as the defaults, which the first commit then writes.
class ParseHeadersSource : public ValueSource {
  public:
    explicit ParseHeadersSource(KeyStoreSource& keys) : keys_(keys) {}

    std::string read(const FieldRef& field) override;
    void write(const FieldRef& field, std::string_view value) override;
    std::string commit() override;

  private:
    static bool isList(const FieldRef& field);
    void store(std::span<const std::string> headers);

    KeyStoreSource& keys_;
    bool unwritten_ = false;  // read as the defaults, not yet stored
};

}  // namespace tv
