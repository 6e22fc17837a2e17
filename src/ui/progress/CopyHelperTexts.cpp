/*
 * Chooses and puts together the wording for the transfer's windows and for the copy helper's own
 * messages. The functions map an operation, a problem or a result to one of the texts below and
 * add paths, counts and system texts where the message needs them. An empty string means there is
 * nothing to say, and LocalFileOperations relies on that to skip its closing message.
 */
#include "ui/progress/CopyHelperTexts.h"

#include "ui/common/UiText.h"

using namespace Qt::StringLiterals;

namespace veltrane::ui::progress {
namespace {

using ui::UiText;

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it unchanged. Each
// function calls text() when it is asked, so no translated string is stored here.
constexpr UiText MoveTitle{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Moving")};
constexpr UiText CopyTitle{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Copying")};
constexpr UiText DeleteTitle{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Deleting")};
constexpr UiText Cancel{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Cancel")};
constexpr UiText Skip{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Skip")};
constexpr UiText MoveFailure{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Cannot move:")};
constexpr UiText CopyFailure{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Cannot copy:")};
constexpr UiText DeleteFailure{"CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "Cannot delete:")};
constexpr UiText IntoItself{
    "CopyHelper",
    QT_TRANSLATE_NOOP("CopyHelper", "The destination folder is inside the source folder.")};
constexpr UiText OntoItself{
    "CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "The source and the destination are the same.")};
constexpr UiText RootFolder{
    "CopyHelper",
    QT_TRANSLATE_NOOP("CopyHelper", "The root folder cannot be moved, copied or deleted.")};
constexpr UiText RelativePath{
    "CopyHelper",
    QT_TRANSLATE_NOOP("CopyHelper",
                      "Only a full path, one that starts at the root folder \"/\", can be used.")};
constexpr UiText NamelessItem{
    "CopyHelper",
    QT_TRANSLATE_NOOP(
        "CopyHelper",
        "A path that ends in \".\" or \"..\" names no item of its own; give the folder's name.")};
// %1 takes the number of items. The text ends in a colon because modesNotKeptMessage puts the
// first item's path on the next line.
constexpr UiText ModesNotKept{
    "CopyHelper",
    QT_TRANSLATE_NOOP(
        "CopyHelper",
        "The copies are whole, but the file system of the destination cannot keep the permissions "
        "of %1 item(s): they have the ones it gives them. The first of them:")};
constexpr UiText UnreadableList{
    "CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "The list of files cannot be read:")};
constexpr UiText RelativeListPath{
    "CopyHelper",
    QT_TRANSLATE_NOOP(
        "CopyHelper",
        "Nothing was moved, copied or deleted: only full paths, which start at the root folder "
        "\"/\", can be used, and this one does not:")};
constexpr UiText ModeNotANumber{
    "CopyHelper", QT_TRANSLATE_NOOP("CopyHelper", "'%1' is not a valid integer value.")};

} // namespace

QString transferTitle(files::Operation operation)
{
    // Without a default label, compilers can warn when an operation is added but not handled here.
    // The return after the switch covers a value outside the enumeration.
    switch (operation) {
    case files::Operation::Move:
        return MoveTitle.text();
    case files::Operation::Copy:
        return CopyTitle.text();
    case files::Operation::Delete:
        return DeleteTitle.text();
    }
    return {};
}

QString cancelCaption()
{
    return Cancel.text();
}

QString skipCaption()
{
    return Skip.text();
}

QString transferFailure(files::Operation operation)
{
    switch (operation) {
    case files::Operation::Move:
        return MoveFailure.text();
    case files::Operation::Copy:
        return CopyFailure.text();
    case files::Operation::Delete:
        return DeleteFailure.text();
    }
    return {};
}

QString transferReason(const files::TransferError& error)
{
    switch (error.problem) {
    case files::TransferProblem::System:
        // The one case whose wording comes from the error itself; the others are refusals with
        // fixed texts of our own.
        return error.systemText();
    case files::TransferProblem::IntoItself:
        return IntoItself.text();
    case files::TransferProblem::OntoItself:
        return OntoItself.text();
    case files::TransferProblem::RootFolder:
        return RootFolder.text();
    case files::TransferProblem::RelativePath:
        return RelativePath.text();
    case files::TransferProblem::NamelessItem:
        return NamelessItem.text();
    }
    return {};
}

QString modesNotKeptMessage(const files::TransferResult& result)
{
    if (result.modesNotKept == 0)
        return {};
    // The count is filled in before the path is appended, so a path that contains "%1" is not
    // taken for a placeholder. Three items give the sentence with 3, the first path on its own
    // line, a blank line and the system's reason for that path.
    return ModesNotKept.text().arg(result.modesNotKept) + u'\n' + result.firstModeNotKept.path +
           u"\n\n"_s + result.firstModeNotKept.systemText();
}

QString copyJobMessage(const files::CopyJobOutcome& outcome)
{
    switch (outcome.problem) {
    // runCopyHelper does not ask in this case; the empty text keeps the function defined for every
    // listed problem.
    case files::CopyJobOutcome::Problem::None:
        return {};
    case files::CopyJobOutcome::Problem::UnreadableList:
        // `subject` depends on the problem: here it stands where the list's path belongs, in the
        // next case it is the text that was given as the mode, and in the last one the offending
        // path.
        return UnreadableList.text() + u'\n' + outcome.subject + u"\n\n"_s + outcome.systemText;
    case files::CopyJobOutcome::Problem::ModeNotANumber:
        // A mode of "abc" gives "'abc' is not a valid integer value." in English.
        return ModeNotANumber.text().arg(outcome.subject);
    case files::CopyJobOutcome::Problem::RelativePath:
        // No system text follows, because the path was refused by our own rule and no system call
        // failed.
        return RelativeListPath.text() + u'\n' + outcome.subject;
    }
    return {};
}

} // namespace veltrane::ui::progress
