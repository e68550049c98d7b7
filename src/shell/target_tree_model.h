#pragma once
// The entries of a list kept per target (a local IP, a domain) as a tree: one root node, a node
// per target under it, the target's entries under that, in order. Texts stay Windows-1252 bytes;
// only the cells painted are converted, so that a target of tens of thousands of entries shows at
// once.
#include <QAbstractItemModel>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct TargetEntries {
    std::string target;
    std::vector<std::string> entries;

    bool operator==(const TargetEntries&) const = default;
};

class TargetTreeModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    TargetTreeModel(QString root, QString heading, QObject* parent);

    const std::vector<TargetEntries>& targets() const { return targets_; }
    void reset(std::vector<TargetEntries> targets);
    void append(std::size_t target, std::string entry);
    void remove(std::size_t target, std::size_t entry);

    QModelIndex rootIndex() const;
    QModelIndex targetIndex(std::size_t target) const;
    QModelIndex entryIndex(std::size_t target, std::size_t entry) const;
    // The target an index names, with the entry when it names one; nothing for the root.
    struct Place {
        std::size_t target;
        std::optional<std::size_t> entry;
    };
    std::optional<Place> place(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QString root_;
    QString heading_;
    std::vector<TargetEntries> targets_;
};

}  // namespace tv
