#pragma once
// A list of rows that each show an image and a text; the selected row is drawn highlighted
// with a focus frame.
#include <QIcon>
#include <QListWidget>

#include <string_view>
#include <utility>
#include <vector>

namespace tv {

class TListWindowOD : public QListWidget {
    Q_OBJECT

  public:
    explicit TListWindowOD(QWidget* parent = nullptr);

    void setImages(std::vector<QIcon> images) { images_ = std::move(images); }
    // Appends a row with the image of that index (none when out of range); returns the row.
    int addRow(int image, std::string_view text);

  private:
    std::vector<QIcon> images_;
};

}  // namespace tv
