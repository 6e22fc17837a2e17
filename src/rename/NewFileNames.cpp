/*
 * Works out a bare new name for each path of the list from one set of settings. The template text
 * is prepared once before the loop, then every file goes through the same chain: template or old
 * file name, text replacement, forbidden characters, letter case. The priority decides on which
 * side of the template step the replacement falls.
 */
#include "rename/NewFileNames.h"

#include "rename/NameTransforms.h"
#include "rename/PathPieces.h"
#include "rename/TemplateEngine.h"

namespace veltrane::rename {

bool RefreshNewFileNames(const QStringList& oldFileNames, QStringList& newFileNames,
                         const RenameSettings& settings, QRandomGenerator& random)
{
    // Checked even when the template is switched off, and before the resize, so a false result
    // leaves newFileNames untouched.
    if (settings.templateText.isEmpty()) {
        return false;
    }
    // An empty find text replaces nothing.
    const TextReplacement replacement(settings.findText, settings.replacementText,
                                      settings.caseSensitive);
    const auto replace = [&](const QString& text) {
        return settings.replaceText ? replacement.apply(text) : text;
    };
    const bool replacementFirst = settings.priority == RenamePriority::ReplacementFirst;
    // Replacing first with the template on changes only the template text, the same for every
    // file, so it is done once.
    const QString templateText = replacementFirst && settings.useTemplate
                                     ? replace(settings.templateText)
                                     : settings.templateText;

    const TemplateExpander expander(templateText, settings);

    newFileNames.resize(oldFileNames.size());
    qint64 counterValue = settings.startValue;
    for (qsizetype i = 0; i < oldFileNames.size(); ++i, ++counterValue) {
        const QString& oldPath = oldFileNames[i];
        QString text;
        if (settings.useTemplate) {
            text = expander.expand(counterValue, oldPath, random);
            // With the template first, the find text can also match what the expansion brought in,
            // such as parts of the old name.
            if (!replacementFirst) {
                text = replace(text);
            }
        } else {
            text = replace(fileName(oldPath).toString());
        }
        // Runs after both text steps, so characters that came from the template or the replacement
        // text go through it as well.
        text = replaceForbiddenChars(text, settings.forbiddenReplacement);
        newFileNames[i] = applyCaseModes(text, settings.nameCase, settings.extCase);
    }
    return true;
}

} // namespace veltrane::rename
