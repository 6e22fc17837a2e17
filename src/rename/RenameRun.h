#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::rename {

// Renames `from` to `to` unless something already exists at `to`: an existing file or folder is
// never replaced, also when it appears after the checks ran. Nothing and the system's reason in
// `error` when the rename was refused.
bool renameWithoutReplacing(const QString& from, const QString& to, QString* error);

// One rename of a list, a file at a time, and its undo. It keeps which files carry their new
// names, so a run that stopped half-way can still be undone for the files it renamed.
class RenameRun {
public:
    // Both lists have one entry per file.
    RenameRun(QStringList oldPaths, QStringList newPaths);

    qsizetype size() const { return m_oldPaths.size(); }
    // How many files, from the first on, carry their new names.
    qsizetype renamedCount() const { return m_renamed; }
    bool renameFinished() const { return m_renamed == size(); }
    bool undoFinished() const { return m_renamed == 0; }
    // The system's reason for the last refused step.
    QString error() const { return m_error; }
    // The paths of the renamed files, in list order.
    QStringList renamedPaths() const { return m_newPaths.first(m_renamed); }

    // Renames the next file; false when there is none left or the system refused.
    bool renameNext();
    // Gives the last renamed file its old name back, so files come back in reverse order: a
    // folder renamed after the files inside it is restored before them. False when none is
    // left or the system refused.
    bool undoNext();

private:
    QStringList m_oldPaths;
    QStringList m_newPaths;
    qsizetype m_renamed = 0;
    QString m_error;
};

} // namespace veltrane::rename
