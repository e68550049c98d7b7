#pragma once
// The entries of a plain list widget as the layers below hold them: one Windows-1252 text each,
// top to bottom.
#include <string>
#include <vector>

class QListWidget;

namespace tv {

void setListTexts(QListWidget& list, const std::vector<std::string>& texts);
std::vector<std::string> listTexts(const QListWidget& list);

}  // namespace tv
