/*
 * Single-selection list whose rows take an icon by index from the images set beforehand; a row
 * added before setImages keeps no icon.
 */
#include "shell/list_window_od.h"

#include "shell/qt_text.h"

namespace tv {

TListWindowOD::TListWindowOD(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int TListWindowOD::addRow(int image, std::string_view text) {
    auto* item = new QListWidgetItem(toQString(text), this);
    if (image >= 0 && static_cast<std::size_t>(image) < images_.size())
        item->setIcon(images_[static_cast<std::size_t>(image)]);
    return row(item);
}

}  // namespace tv
