#pragma once
// Every setting the editors show, found by any words the user remembers of it: its label, the
// sheet and page that hold it, its section, key and file. The index is built from the editors'
// binding tables alone, without opening a sheet: each editor outlines its sheet as the command
// that opens it, the sheet's title and its pages' titles with their tables.
#include "shell/binding.h"

#include <QString>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class KeyStore;

struct PageOutline {
    std::string_view title;
    std::span<const Binding> (*table)();
};

// A single dialog is a sheet of one page that bears the dialog's title.
struct SheetOutline {
    int command;
    std::string_view title;
    std::span<const PageOutline> pages;
};

struct SettingEntry {
    int command;
    std::string_view sheet;
    std::string_view page;
    const Binding* binding;
    std::string label;  // as the page shows it, without mnemonics
    std::string where;  // "[Section] Key - File" of a server setting, else the field's name
    bool secret;        // a password or a scrambled setting: its value is never shown
    std::string words;  // everything a query matches, in lower case
};

class SettingIndex {
  public:
    // The shown, stored controls of every page: a page's own switches and read-only texts are
    // not settings.
    explicit SettingIndex(std::span<const SheetOutline> sheets);

    std::span<const SettingEntry> entries() const { return entries_; }

    // The entries that hold every word of the query, in any order, letter case and '&' of
    // mnemonics ignored; every entry for a query without words. In the order of the outlines.
    std::vector<const SettingEntry*> match(std::string_view query) const;

  private:
    std::vector<SettingEntry> entries_;
};

// Whether the search lists a binding: a shown control that stores a value (not a page's own
// switch, not a read-only text).
bool isSearchable(const Binding& b);

// "&Keep message" -> "Keep message"; "&&" stands for a shown '&'.
std::string withoutMnemonic(std::string_view label);

// What the entry's control would show now: a server setting's stored value (a choice by its
// label, a check box "Yes" or "No"), a mask for a secret that is set, nothing for a value kept
// per account, list or gateway.
QString shownValue(const SettingEntry& entry, KeyStore& store);

}  // namespace tv
