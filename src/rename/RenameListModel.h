#pragma once

#include "rename/RenameSettings.h"

#include <QAbstractTableModel>
#include <QRandomGenerator>
#include <QStringList>

namespace veltrane::rename {

// The renamer's files with their new names, as a table of two columns (old name, new name) that
// a view shows a row at a time, so a list of any length costs no widget per file.
class RenameListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { OldNameColumn = 0, NewNameColumn = 1 };

    explicit RenameListModel(QObject* parent = nullptr);

    const QStringList& oldFileNames() const { return m_oldFileNames; }
    const QStringList& newFileNames() const { return m_newFileNames; }

    // Takes the paths of a hand-over list: those that name nothing existing are left out, and of
    // equal paths only the first stays.
    void setFiles(const QStringList& paths);
    // Appends dropped paths as they are; a path already listed is not added again.
    void appendFiles(const QStringList& paths);
    // Recomputes every new name. With an empty template text the names stay as they were; the
    // result tells whether they were computed.
    bool recompute(const RenameSettings& settings, QRandomGenerator& random);

    // The column titles are translated; the view is told to show them again.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void appendUnique(const QStringList& paths);

    QStringList m_oldFileNames;
    QStringList m_newFileNames;
};

} // namespace veltrane::rename
