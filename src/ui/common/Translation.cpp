#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

// The compiled translations are resources of this static library, registered by hand before the
// first use.
static void registerTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace veltrane::ui {
namespace {

// QCoreApplication keeps its translators in one list for the whole process; the Russian one lives
// as long as the process, loaded at its first use.
QTranslator& russianTranslation()
{
    static QTranslator translator;
    return translator;
}

Language installed = Language::English;

} // namespace

bool useLanguage(Language language)
{
    if (language == installed)
        return true;
    QTranslator& russian = russianTranslation();
    if (language == Language::English) {
        QCoreApplication::removeTranslator(&russian);
        installed = Language::English;
        return true;
    }
    registerTranslationResources();
    if (russian.isEmpty() && !russian.load(u":/i18n/veltrane_ru.qm"_s))
        return false;
    if (!QCoreApplication::installTranslator(&russian))
        return false;
    installed = Language::Russian;
    return true;
}

Language languageInUse()
{
    return installed;
}

} // namespace veltrane::ui
