#pragma once
// A combo box that selects an entry by its text.
#include <QComboBox>

#include <string_view>

namespace tv {

class MyComboBox : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;

    // Selects the entry equal to the text ignoring case and returns its index; -1, with the
    // selection left alone, when there is none.
    int selectText(std::string_view text);
};

}  // namespace tv
