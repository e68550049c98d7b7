#pragma once
// The pair-list editor as a page: "left = right" lines shown in two columns.
#include "shell/pair_list_config.h"
#include "shell/table_page.h"

namespace tv {

class PairListPage : public TablePage {
  public:
    PairListPage(const QString& title, Prompter& prompter, PairListConfig config, LineSource source)
        : TablePage(title, prompter, toListConfig(std::move(config)), std::move(source)) {}
};

}  // namespace tv
