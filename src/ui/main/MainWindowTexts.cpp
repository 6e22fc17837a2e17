#include "ui/main/MainWindowTexts.h"

namespace veltrane::ui::mainwindow {
namespace {

constexpr BilingualText TextLengthBefore{u"... text length: ", u"... длина текста "};
constexpr BilingualText TextLengthAfter{u" characters", u" символ(ов)"};
constexpr BilingualText FileCountBefore{u"... total files: ", u"... всего "};
constexpr BilingualText FileCountAfter{u"", u" файла(ов)"};

QString around(const BilingualText& before, qsizetype count, const BilingualText& after,
               int language)
{
    return before.in(language) + QString::number(count) + after.in(language);
}

} // namespace

QString trackingHint(int language, bool trackingPaused)
{
    return (trackingPaused ? StartTrackingHint : StopTrackingHint).in(language);
}

QString textLengthLine(int language, qsizetype count)
{
    return around(TextLengthBefore, count, TextLengthAfter, language);
}

QString fileCountLine(int language, qsizetype count)
{
    return around(FileCountBefore, count, FileCountAfter, language);
}

} // namespace veltrane::ui::mainwindow
