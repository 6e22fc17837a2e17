/*
 * Holds the facts, folder totals and counted flags of the listed paths in three lists that share
 * one index, and formats them as rows. setPaths() gathers the facts on the calling thread, then
 * starts one worker that sums the folders one after another. The worker never touches the lists:
 * it posts each total to this object's thread, where a generation number weeds out reports for a
 * replaced list. The row methods read whatever has arrived, so they can be called while counting
 * goes on.
 */
#include "ui/properties/PropertiesSheet.h"

#include "ui/properties/PropertiesTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace veltrane::ui::properties {

using namespace texts;

PropertiesSheet::PropertiesSheet(QObject* parent) : QObject(parent) {}

PropertiesSheet::~PropertiesSheet()
{
    stopCounting();
}

// Blocks until the worker has left its function, after which counting() is false. Does nothing
// when no worker exists, so repeated calls are harmless.
void PropertiesSheet::stopCounting()
{
    if (!m_thread) {
        return;
    }
    // Set before the wait, which would otherwise last until every folder is summed.
    m_stop->store(true);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void PropertiesSheet::setPaths(const QStringList& paths)
{
    stopCounting();
    // Joining the worker does not remove reports it has already queued. Without a new number, a
    // late report for index 4 could be written into a new list of two items.
    ++m_generation;
    m_items.clear();
    for (const QString& path : paths) {
        m_items.append(gatherFacts(path));
    }
    m_totals = QList<FolderTotal>(m_items.size());
    m_counted = QList<bool>(m_items.size(), false);

    QList<std::pair<qsizetype, QString>> folders;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].kind == PathKind::Folder) {
            folders.append({i, m_items[i].path});
        } else {
            // Items that are no folders need no count, so their size never carries the counting
            // note.
            m_counted[i] = true;
        }
    }
    // No worker starts here and neither signal is emitted, so the caller has to refresh its view
    // after setPaths().
    if (folders.isEmpty()) {
        return;
    }

    // The worker reports through queued calls on this object; the destructor stops and joins it
    // before the object goes, and Qt drops the calls still queued for it.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // Worker and sheet share ownership, so the worker's flag outlives a later replacement of
    // m_stop.
    m_stop = stop;
    const quint64 generation = m_generation;
    // Folders and generation are captured by value, so the worker reads no member that setPaths()
    // may change.
    m_thread = QThread::create([this, stop, folders, generation] {
        for (const auto& [index, path] : folders) {
            const auto report = [this, generation, index = index](const FolderTotal& total,
                                                                  bool done) {
                // Runs the inner lambda on this object's thread with its own copy of the total, so
                // the lists need no lock.
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, index, total, done] {
                        if (generation != m_generation) {
                            return;
                        }
                        m_totals[index] = total;
                        m_counted[index] = done;
                        Q_EMIT changed();
                    },
                    Qt::QueuedConnection);
            };
            const FolderTotal total =
                sumFolder(path, *stop, [&](const FolderTotal& running) { report(running, false); });
            // A stopped sum is partial and must not be reported as done.
            if (stop->load()) {
                return;
            }
            report(total, true);
        }
        // Queued calls to one object run in order, so this one comes after all the totals. The
        // thread is joined and deleted before finished() is emitted, so slots already see
        // counting() as false.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != m_generation) {
                    return;
                }
                stopCounting();
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

FolderTotal PropertiesSheet::folderTotal(qsizetype index) const
{
    // An index out of range gives an empty total, unlike operator[].
    return m_totals.value(index);
}

qint64 PropertiesSheet::totalBytes() const
{
    qint64 total = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Nothing is added twice: a folder's own size is 0, and any other item's total stays 0.
        total += m_items[i].size + m_totals[i].bytes;
    }
    return total;
}

// The index is not checked here; itemRows() and tableRow() do that first. A running count takes
// precedence over the incomplete note, as its total is still provisional.
QString PropertiesSheet::sizeOf(qsizetype index) const
{
    const PathFacts& item = m_items[index];
    const FolderTotal& total = m_totals[index];
    QString text = sizeText(item.size + total.bytes);
    if (!m_counted[index]) {
        text += u", "_s + CountingNote.text();
    } else if (!total.complete) {
        text += u", "_s + IncompleteNote.text();
    }
    return text;
}

QString PropertiesSheet::title() const
{
    const QString detail =
        m_items.size() == 1 ? m_items.front().name : QString::number(m_items.size());
    return WindowTitle.text() + u": "_s + detail;
}

QList<PropertiesSheet::Row> PropertiesSheet::itemRows(qsizetype index) const
{
    if (index < 0 || index >= m_items.size()) {
        return {};
    }
    const PathFacts& item = m_items[index];
    QList<Row> rows{
        {NameLabel.text(), item.name},
        {KindLabel.text(), kindText(item.kind)},
        {LocationLabel.text(), QDir::toNativeSeparators(QFileInfo(item.path).absolutePath())},
    };
    // A missing path has no size, time or owner to show, so its rows end with the location.
    if (item.kind == PathKind::Missing) {
        return rows;
    }
    if (item.kind == PathKind::Link) {
        rows.append({LinkTargetLabel.text(), item.linkTarget});
    }
    rows.append({SizeLabel.text(), sizeOf(index)});
    if (item.kind == PathKind::Folder) {
        rows.append({ContentsLabel.text(), contentsText(m_totals[index])});
    }
    rows.append({
        {ModifiedLabel.text(), timeText(item.modified)},
        {PermissionsLabel.text(), permissionsText(item.mode)},
        {OwnerLabel.text(), item.owner},
        {GroupLabel.text(), item.group},
    });
    return rows;
}

QList<PropertiesSheet::Row> PropertiesSheet::summaryRows() const
{
    QString size = sizeText(totalBytes());
    bool complete = true;
    for (const FolderTotal& total : m_totals) {
        complete = complete && total.complete;
    }
    // Looks at the whole sheet, where sizeOf() looks at one item: a folder may be finished while
    // the summary is still counting.
    if (counting()) {
        size += u", "_s + CountingNote.text();
    } else if (!complete) {
        size += u", "_s + IncompleteNote.text();
    }
    return {
        {ItemsLabel.text(), QString::number(m_items.size())},
        {TotalSizeLabel.text(), size},
    };
}

QStringList PropertiesSheet::tableHeader() const
{
    return {NameLabel.text(),        KindLabel.text(),  SizeLabel.text(), ModifiedLabel.text(),
            PermissionsLabel.text(), OwnerLabel.text(), GroupLabel.text()};
}

QStringList PropertiesSheet::tableRow(qsizetype index) const
{
    if (index < 0 || index >= m_items.size()) {
        return {};
    }
    const PathFacts& item = m_items[index];
    if (item.kind == PathKind::Missing) {
        // Seven cells, matching tableHeader(). The empty ones also overwrite old text when the
        // window updates a row cell by cell.
        return {item.name, kindText(item.kind), {}, {}, {}, {}, {}};
    }
    return {item.name,
            kindText(item.kind),
            sizeOf(index),
            timeText(item.modified),
            permissionsText(item.mode),
            item.owner,
            item.group};
}

} // namespace veltrane::ui::properties
