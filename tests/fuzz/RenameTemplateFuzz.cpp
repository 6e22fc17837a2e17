#include "rename/NewFileNames.h"
#include "rename/RenameSettings.h"

#include <QRandomGenerator>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::rename;

// The first bytes choose the switches and numbers; the rest, split at NUL bytes, gives the
// template, the find and replacement texts, the forbidden-character replacement and the paths.
// Whatever they are, every path gets a new name and no new name can lead into another folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    RenameSettings settings;
    settings.useTemplate = (data[0] & 1) != 0;
    settings.deleteCharacters = (data[0] & 2) != 0;
    settings.replaceText = (data[0] & 4) != 0;
    settings.caseSensitive = (data[0] & 8) != 0;
    settings.counterBase = (data[0] & 16) != 0 ? CounterBase::Hexadecimal : CounterBase::Decimal;
    settings.priority =
        (data[0] & 32) != 0 ? RenamePriority::ReplacementFirst : RenamePriority::TemplateFirst;
    settings.nameCase = static_cast<NameCaseMode>(data[1] % 6);
    settings.extCase = static_cast<ExtCaseMode>(data[2] % 3);
    settings.digits = data[3] % 12;
    settings.deleteFrom = data[4];
    settings.deleteCount = data[5];
    settings.startValue = 2147483647 - data[1];

    const QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data + 6), static_cast<qsizetype>(size - 6))
            .split('\0');
    settings.templateText = QString::fromUtf8(fields.value(0));
    settings.findText = QString::fromUtf8(fields.value(1));
    settings.replacementText = QString::fromUtf8(fields.value(2));
    settings.forbiddenReplacement = QString::fromUtf8(fields.value(3));
    QStringList oldNames;
    for (qsizetype i = 4; i < fields.size(); ++i)
        oldNames.append(QString::fromUtf8(fields.at(i)));

    QStringList newNames;
    QRandomGenerator random(7);
    if (!RefreshNewFileNames(oldNames, newNames, settings, random))
        return 0;
    if (newNames.size() != oldNames.size())
        std::abort();
    for (const QString& name : std::as_const(newNames)) {
        if (name.contains(u'/'))
            std::abort();
    }
    return 0;
}
