#pragma once
// Message boxes of the window: modal, over the given parent, with the program's three captions.
#include "session/prompter.h"

class QWidget;

namespace tv {

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}

    void inform(const std::string& text) override;  // information icon, OK
    bool ask(const std::string& text) override;     // question icon, Yes / No
    bool askDefaultNo(const std::string& text) override;
    void fail(const std::string& text) override;  // critical icon, OK
    // Question icon; Escape and the close box answer -1.
    int choose(const std::string& text, const std::vector<std::string>& buttons) override;

  private:
    QWidget* parent_;
};

}  // namespace tv
