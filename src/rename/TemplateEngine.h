#pragma once

#include "rename/RenameSettings.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace veltrane::rename {

// One item of the insert-tag menu: the tag and the item's description, translated in the
// renamer's context (the caption is the description, " - " and the tag).
struct TemplateTag {
    QStringView tag;
    const char* description;
    bool separatorBefore;
};

// The eight tags in the order of the insert-tag menu. Tags match exactly, case included; their
// angle brackets never occur in a real name.
inline constexpr std::array<TemplateTag, 8> TemplateTags{{
    {u"<<Counter>>", QT_TRANSLATE_NOOP("Renamer", "Counter"), false},
    {u"<<Filename>>", QT_TRANSLATE_NOOP("Renamer", "File name"), false},
    {u"<<Filename not ext>>", QT_TRANSLATE_NOOP("Renamer", "File name (without extension)"), false},
    {u"<<Ext not filename>>", QT_TRANSLATE_NOOP("Renamer", "File extension (without name)"), false},
    {u"<<Fulldir>>", QT_TRANSLATE_NOOP("Renamer", "Full path of the file"), false},
    {u"<<Dirname not filename>>",
     QT_TRANSLATE_NOOP("Renamer", "Full path of the file (without name)"), false},
    {u"<<Dirname>>", QT_TRANSLATE_NOOP("Renamer", "Name of the file's folder"), false},
    {u"<<Random>>", QT_TRANSLATE_NOOP("Renamer", "Random characters"), true},
}};

// The caption of a menu item in the language in use.
QString tagCaption(const TemplateTag& item);

// The characters a random text is drawn from: Latin capitals, Cyrillic capitals (Ё between Е and
// Ж), nineteen signs, the digits 1 to 9 and 0, the space and the ellipsis.
inline constexpr QStringView RandomAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                              u"!@\"#\u2116$;^&()_-+=`~,."
                                              u"1234567890"
                                              u" \u2026";

// Eight characters of `RandomAlphabet`, each lower-cased or not by a coin toss; never starting
// or ending with a space.
QString randomText(QRandomGenerator& random);

// The counter text of `value`: decimal, or upper-case hexadecimal of at least two digits; padded
// in front with "0" to `digits`, never cut.
QString counterText(qint64 value, CounterBase base, int digits);

// The label beside the start field: the start value in hexadecimal, whatever the counter base.
QString startValuePreview(qint64 startValue, int digits);

// The template step for one file: every tag of `templateText` expanded for `oldPath` and the
// counter value, then the deletion of characters when the settings ask for it. One random text
// is drawn per call, whether the template holds the tag or not.
QString Rename_template(qint64 counterValue, QStringView templateText, QStringView oldPath,
                        const RenameSettings& settings, QRandomGenerator& random);

// The template step of `Rename_template` for many files with one template. The tags are
// expanded one after the other, each in what the earlier ones inserted. When the only angle
// brackets of the template are those of whole tags and the old path has none, no expansion can
// make a new tag, so the result is the template's pieces put together; the template is split
// into them once, and each file's text is made in one go.
class TemplateExpander {
public:
    // Both are read by every `expand` and must outlive the expander.
    TemplateExpander(QStringView templateText, const RenameSettings& settings);

    QString expand(qint64 counterValue, QStringView oldPath, QRandomGenerator& random) const;

private:
    // A piece of the template: a tag (its index in `TemplateTags`) or literal text.
    struct Piece {
        int tag; // -1 for literal text
        qsizetype from;
        qsizetype size;
    };

    bool split();
    QString expandStepByStep(qint64 counterValue, QStringView oldPath,
                             QRandomGenerator& random) const;
    QString assemble(qint64 counterValue, QStringView oldPath, QRandomGenerator& random) const;
    void deleteCharacters(QString& text) const;

    QStringView templateText_;
    const RenameSettings& settings_;
    std::vector<Piece> pieces_;
    bool hasCounter_ = false;
    bool splittable_ = false;
};

// A template field after a menu item was chosen, and where its caret goes.
struct TemplateEdit {
    QString text;
    qsizetype caret;
};

// Chooses `tag` from the insert-tag menu in a field holding `text` with its caret at `caret`
// and a selection from `selectionStart` (-1 for none) of `selectionLength` units: the selection
// goes and the tag stands where the selection or the caret was, with the caret after it.
TemplateEdit insertTag(QStringView text, qsizetype caret, qsizetype selectionStart,
                       qsizetype selectionLength, QStringView tag);

} // namespace veltrane::rename
