/*
 * Builds the paths files will have after a rename and tests the new names before one is run. The
 * checks on the names themselves come first and the file system is asked last, through the same
 * renamedPath that builds the target list. The first failure ends the checks, and checkMessage
 * turns it into text for the user.
 */
#include "rename/RenameChecks.h"

#include "rename/NameTransforms.h"
#include "rename/PathPieces.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::rename {

namespace {

bool somethingAt(const QString& path)
{
    // A dangling symbolic link is something too: a rename onto it would fail or replace it.
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone; isSymLink() looks at the link
    // itself.
    return info.exists() || info.isSymLink();
}

} // namespace

QString renamedPath(QStringView oldPath, QStringView newName)
{
    // Taking the name's length off the end keeps the separator: "/a/b.txt" has 8 characters and
    // its name 5, which leaves "/a/".
    const QStringView folderPrefix = oldPath.first(oldPath.size() - fileName(oldPath).size());
    QString path;
    path.reserve(folderPrefix.size() + newName.size());
    return path.append(folderPrefix).append(newName);
}

QStringList renamedPaths(const QStringList& oldPaths, const QStringList& newNames)
{
    QStringList paths;
    paths.reserve(oldPaths.size());
    for (qsizetype i = 0; i < oldPaths.size(); ++i)
        paths.append(renamedPath(oldPaths[i], newNames.value(i)));
    return paths;
}

CheckFailure checkNewNames(const QStringList& oldPaths, const QStringList& newNames)
{
    if (!std::all_of(newNames.begin(), newNames.end(),
                     [](const QString& name) { return isValidNewName(name); }))
        return CheckFailure::InvalidName;

    // Only bare names are compared, so equal names in two different folders count as duplicates,
    // as do "A.txt" and "a.TXT".
    QSet<QString> seen;
    seen.reserve(newNames.size());
    for (const QString& name : newNames) {
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            return CheckFailure::DuplicateName;
        seen.insert(folded);
    }

    // An existing file whose new name equals its old one finds itself at the target and gives
    // TargetExists.
    for (qsizetype i = 0; i < oldPaths.size(); ++i) {
        if (somethingAt(renamedPath(oldPaths[i], newNames.value(i))))
            return CheckFailure::TargetExists;
    }
    return CheckFailure::None;
}

QString checkMessage(CheckFailure failure)
{
    switch (failure) {
    case CheckFailure::None:
        return {};
    case CheckFailure::InvalidName:
        return u"Одно или несколько новых имен имеют нулевую длину или превышают значение в 244 "
               u"символа. Пожалуйста, измените маску."_s;
    case CheckFailure::DuplicateName:
        return u"Одно или несколько новых имен совпадают. Пожалуйста, измените маску."_s;
    case CheckFailure::TargetExists:
        return u"Один или несколько файлов с такими именами уже существуют. Пожалуйста, "
               u"измените маску."_s;
    }
    return {};
}

} // namespace veltrane::rename
