/*
 * Holds old paths and new names in two parallel lists and presents them as table rows. Files enter
 * through appendUnique, which lengthens both lists together, and their new names stay empty until
 * recompute fills them. Changes to the rows are announced as a model reset, changes to the names
 * and titles by their own signals.
 */
#include "rename/RenameListModel.h"

#include "rename/NameTransforms.h"
#include "rename/NewFileNames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace veltrane::rename {
namespace {

// The column titles, translated in the renamer's context.
constexpr const char* OldNameTitle = QT_TRANSLATE_NOOP("Renamer", "Old name");
constexpr const char* NewNameTitle = QT_TRANSLATE_NOOP("Renamer", "New name");

} // namespace

RenameListModel::RenameListModel(QObject* parent) : QAbstractTableModel(parent) {}

void RenameListModel::setFiles(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing.append(path);
    }
    beginResetModel();
    m_oldFileNames.clear();
    m_newFileNames.clear();
    appendUnique(existing);
    endResetModel();
}

void RenameListModel::appendFiles(const QStringList& paths)
{
    // A reset makes the view drop its selection and stored indexes, even when every path turns out
    // to be listed already.
    beginResetModel();
    appendUnique(paths);
    endResetModel();
}

// Sends no signals itself, so callers must wrap it in beginResetModel and endResetModel.
void RenameListModel::appendUnique(const QStringList& paths)
{
    // Starts with the paths already listed and grows in the loop, so repeats within `paths` are
    // caught too. Paths are compared as exact text.
    QSet<QString> listed(m_oldFileNames.begin(), m_oldFileNames.end());
    for (const QString& path : paths) {
        if (listed.contains(path))
            continue;
        listed.insert(path);
        m_oldFileNames.append(path);
        m_newFileNames.append(QString());
    }
}

bool RenameListModel::recompute(const RenameSettings& settings, QRandomGenerator& random)
{
    if (!RefreshNewFileNames(m_oldFileNames, m_newFileNames, settings, random))
        return false;
    // With no rows the last index would be row -1, which is invalid. With 3 rows the range runs
    // from (0, 0) to (2, 1).
    if (!m_newFileNames.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, NewNameColumn));
    return true;
}

void RenameListModel::retranslate()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, OldNameColumn, NewNameColumn);
}

int RenameListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a table has none.
    return parent.isValid() ? 0 : static_cast<int>(m_oldFileNames.size());
}

int RenameListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RenameListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    if (index.column() == OldNameColumn)
        return oldNameCell(m_oldFileNames[index.row()]);
    return m_newFileNames.value(index.row());
}

QVariant RenameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // Titles are looked up on each call, so they follow a language change once retranslate makes
    // the view ask again.
    if (section == OldNameColumn)
        return QCoreApplication::translate("Renamer", OldNameTitle);
    if (section == NewNameColumn)
        return QCoreApplication::translate("Renamer", NewNameTitle);
    return {};
}

} // namespace veltrane::rename
