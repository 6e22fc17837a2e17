#pragma once

#include "ui/properties/PathFacts.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

namespace veltrane::ui::properties {

// The facts the properties window shows for a list of paths, as rows of text in either language.
// The facts of each path are gathered at once; the contents of folders are added up on a worker
// thread, so a huge folder never holds up the window, and the running totals arrive as `changed`.
class PropertiesSheet : public QObject {
    Q_OBJECT

public:
    struct Row {
        QString label;
        QString value;

        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit PropertiesSheet(QObject* parent = nullptr);
    ~PropertiesSheet() override;

    // Replaces the list, stopping a count still running for the old one.
    void setPaths(const QStringList& paths);

    const QList<PathFacts>& items() const { return m_items; }
    // The contents counted so far of item `index`; all zero for an item that is no folder.
    FolderTotal folderTotal(qsizetype index) const;
    bool counting() const { return m_thread != nullptr; }
    // Own sizes of the items plus the contents of the folders counted so far.
    qint64 totalBytes() const;

    // "Properties: name" for one path, "Properties: 3" for several.
    QString title() const;
    // Label and value rows of one item: name, kind, location, link target, size, folder
    // contents, modification time, permissions, owner and group, as far as they apply.
    QList<Row> itemRows(qsizetype index) const;
    // The count of items and their total size.
    QList<Row> summaryRows() const;
    // One line per item in a table: the column titles, then the cells of item `index`.
    QStringList tableHeader() const;
    QStringList tableRow(qsizetype index) const;

Q_SIGNALS:
    // A folder total grew or was finished.
    void changed();
    // Every folder has been counted.
    void finished();

private:
    void stopCounting();
    QString sizeOf(qsizetype index) const;

    QList<PathFacts> m_items;
    QList<FolderTotal> m_totals;
    QList<bool> m_counted;
    std::shared_ptr<std::atomic<bool>> m_stop;
    QThread* m_thread = nullptr;
    // Tells the reports of a count for an earlier list, still queued, from the current ones.
    quint64 m_generation = 0;
};

} // namespace veltrane::ui::properties
