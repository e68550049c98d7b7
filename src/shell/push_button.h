#pragma once
// A push button of a page or dialog: named, so that tests find it, and never the default button,
// as Return belongs to the fields and lists it stands beside.
#include <QPushButton>

namespace tv {

QPushButton* pushButton(const char* text, const char* name, QWidget* parent);

}  // namespace tv
