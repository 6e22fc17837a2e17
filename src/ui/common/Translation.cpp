#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include <array>

using namespace Qt::StringLiterals;

// The compiled translations are resources of this static library, registered by hand before the
// first use.
static void registerTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace veltrane::ui {
namespace {

// What the process has installed. QCoreApplication keeps its translators in one list for the
// whole process; each translation lives as long as the process, loaded at its first use.
struct Installed {
    std::array<QTranslator, InterfaceLanguages.size()> translations;
    QTranslator* current = nullptr;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

bool useLanguage(app::Language language)
{
    Installed& state = installed();
    QTranslator& translation =
        state.translations.at(static_cast<std::size_t>(app::storedNumber(language)));
    if (state.current == &translation)
        return true;
    if (translation.isEmpty()) {
        registerTranslationResources();
        if (!translation.load(u":/i18n/veltrane_"_s + interfaceLanguage(language).code + u".qm"_s))
            return false;
    }
    if (state.current)
        QCoreApplication::removeTranslator(state.current);
    state.current = QCoreApplication::installTranslator(&translation) ? &translation : nullptr;
    return state.current != nullptr;
}

QLocale localeInUse()
{
    const QTranslator* current = installed().current;
    return current ? QLocale(current->language()) : QLocale(QLocale::English);
}

} // namespace veltrane::ui
