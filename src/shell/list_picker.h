#pragma once
// The entries of a mailing list picker, read from the list database library: every list address
// except the generated lists that everybody is on.
#include <QStringList>

#include "store/tvlist_loader.h"

namespace tv {

// The addresses in the library's order, without those beginning "Everyone@" or
// "MasterEveryone@" (ignoring case); none while the library is not loaded. For
// QComboBox::addItems or QListWidget::addItems.
QStringList listPickerEntries(const TvListApi& lists);

}  // namespace tv
