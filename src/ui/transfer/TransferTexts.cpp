/*
 * Chooses the headings and button caption for an operation. The constant tables hold untranslated
 * texts, and transferLabels() resolves them on every call, so a caller has to ask again after the
 * language changes.
 */
#include "ui/transfer/TransferTexts.h"

namespace veltrane::ui::transfer {
namespace {

// Kept as UiText and not as QString, so the tables can be compile-time constants and no language
// is fixed in them. QT_TRANSLATE_NOOP only marks a string for the translation tools, which is why
// the context is given again beside it.
struct ModeTexts {
    ui::UiText listHeading;
    ui::UiText folderHeading;
    ui::UiText executeCaption;
};

// Delete has no folder, so its folder heading is empty.
constexpr ModeTexts MoveTexts{
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "The following files will be moved:")},
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "They will be moved to the folder:")},
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "Move")}};
constexpr ModeTexts CopyTexts{
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "The following files will be copied:")},
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "They will be copied to the folder:")},
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "Copy")}};
constexpr ModeTexts DeleteTexts{
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "The following files will be deleted:")},
    {},
    {"Transfer", QT_TRANSLATE_NOOP("Transfer", "Delete")}};

const ModeTexts& textsOf(Operation operation)
{
    switch (operation) {
    case Operation::Move:
        return MoveTexts;
    case Operation::Copy:
        return CopyTexts;
    case Operation::Delete:
        break;
    }
    // Reached for Delete, and it also gives a value outside the enumeration a defined result.
    return DeleteTexts;
}

} // namespace

TransferLabels transferLabels(Operation operation)
{
    const ModeTexts& texts = textsOf(operation);
    return TransferLabels{texts.listHeading.text(), texts.folderHeading.text(),
                          texts.executeCaption.text()};
}

} // namespace veltrane::ui::transfer
