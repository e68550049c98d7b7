#pragma once
// A sheet page for framework tests: counts what it is asked to do and refuses validation with
// `refusal` while that is set, and fails its save with `saveError` and what it keeps for OK
// with `confirmError` while they are set.
#include "shell/sheet_page.h"

#include <string>

namespace tv::test {

class ProbePage : public SheetPage {
  public:
    using SheetPage::SheetPage;

    int setups = 0, validations = 0, saves = 0, confirms = 0;
    std::string refusal;
    std::string saveError;     // what save reports while set
    std::string confirmError;  // what saveOnOk reports while set

  protected:
    void setup() override { ++setups; }
    bool validate() override {
        ++validations;
        if (refusal.empty()) return true;
        prompter().inform(refusal);
        return false;
    }
    std::string save() override {
        ++saves;
        return saveError;
    }
    std::string saveOnOk() override {
        ++confirms;
        return confirmError;
    }
};

}  // namespace tv::test
