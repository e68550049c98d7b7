#pragma once
// The string-list editor as a page: one value per line.
#include "shell/string_list_config.h"
#include "shell/table_page.h"

namespace tv {

class StringListPage : public TablePage {
  public:
    StringListPage(const QString& title, Prompter& prompter, StringListConfig config,
                   LineSource source)
        : TablePage(title, prompter, toListConfig(std::move(config)), std::move(source)) {}
};

}  // namespace tv
