#pragma once
// The string-list editor of plain value lists kept one per line after a comment header: header
// names that header translation leaves alone, addresses of the "Unless..." lists, and the
// addresses the spam blocker never looks up. Each variant is the shared string-list page with its
// own field, checks and texts.
#include "shell/binding_record.h"
#include "shell/line_list_file.h"
#include "shell/string_list_page.h"

#include <string_view>

class QWidget;

namespace tv {

class KeyStore;

enum class UnlessVariant {
    HeaderTranslationExceptions,  // header names, stored in upper case with a trailing ':'
    Unless,                       // addresses, with the wildcard forms *@domain and name@*
    SpamBlockerExceptions,        // IP addresses and patterns, or addresses
};

inline constexpr std::string_view kNotAnUnlessAddress =
    "That is not a valid address.  Enter name@domain, *@domain or name@*.\r\n\r\nClick 'Ok' to "
    "continue";
inline constexpr std::string_view kNotAnExemptValue =
    "That is not a valid IP address or email address.  Enter four numbers from 0 to 255 "
    "separated by dots (wildcards like 192.168.0.* are ok) or an address such as name@domain or "
    "*@domain.\r\n\r\nClick 'Ok' to continue";

StringListConfig unlessConfig(UnlessVariant variant);

class UnlessEditor : public StringListPage {
    Q_OBJECT

  public:
    UnlessEditor(Prompter& prompter, UnlessVariant variant, LineSource source);
};

// Runs the variant's dialog on a list file; true when it closed with OK, the file then written.
bool runUnlessEditor(QWidget* parent, Prompter& prompter, KeyStore& store, UnlessVariant variant,
                     const LineListFile& file);

// A page's button that runs the variant's dialog on the file, which then stands written whatever
// the page's own dialog does next.
PageAction unlessAction(std::string_view label, KeyStore& store, UnlessVariant variant,
                        const LineListFile& file);

}  // namespace tv
