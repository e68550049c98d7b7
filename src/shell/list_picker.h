#pragma once
// The entries of a mailing list picker: every list address except the generated lists that
// everybody is on.
#include <QStringList>

#include <string>
#include <vector>

namespace tv {

// The addresses in the order given, without those beginning "Everyone@" or
// "MasterEveryone@" (ignoring case); for QComboBox::addItems or QListWidget::addItems.
QStringList listPickerEntries(const std::vector<std::string>& listAddresses);

}  // namespace tv
