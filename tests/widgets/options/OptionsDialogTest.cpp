/*
 * Runs the options dialog over a fake platform and checks its layout, its texts in both languages
 * and what each way of closing it does. The settings live in the session state. open() copies them
 * into the controls, the user's edits stay in the dialog, and accept() applies them step by step
 * and writes the files, while cancel() brings the saved values back. The hotkeys are registered
 * when the dialog is created, and how they behave while it is open depends on the hotkey
 * mechanism. The fixture's helpers act as the user would, by clicking captions, typing and picking
 * list items.
 */
#include "ui/options/OptionsDialog.h"

#include "../common/Languages.h"
#include "../common/MouseEvents.h"
#include "../common/SessionWorld.h"
#include "app/ActionNames.h"
#include "app/IniFile.h"
#include "app/OptionsFile.h"
#include "ui/common/GlowButton.h"
#include "ui/options/HotkeyEdit.h"
#include "ui/options/OptionsMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using app::Option;
using platform::HotkeyMechanism;
using ui::GlowButton;
using ui::options::OptionsDialog;
using ui::options::OptionsPage;
using ui::options::OptionSwitch;

namespace {

constexpr QColor Red{0xF4, 0x00, 0x00};
constexpr QColor Black{0x00, 0x00, 0x00};
// Keyed by hotkey number. The high byte of a code holds the modifiers and the low byte the key:
// 24662 is 0x6056, Ctrl+Shift+V, and 49219 is 0xC043, Ctrl+Alt+C.
const QMap<int, platform::ShortcutCode> DefaultHotkeys{{1, 24662}, {2, 24664}, {3, 24658},
                                                       {4, 24641}, {5, 24659}, {6, 49219}};

// Records the messages instead of showing them.
class RecordedMessages final : public ui::options::OptionsMessages {
public:
    // Returns at once, so accept() can finish without anyone closing a message box.
    void showError(QWidget*, const QString& message) override { errors.append(message); }
    QStringList errors;
};

QColor textColour(const QLabel& label)
{
    // The dialog marks a refused hotkey through the label's palette, so the colour can be read
    // without drawing anything.
    return label.palette().color(QPalette::WindowText);
}

// What is wrong with the layout of `panel` as shown: visible controls that overlap or stick out
// of it, and labels too small for their text. Empty when nothing is. The red note is not held to
// the page's edge: its last row of pixels, blank below the text, has always lain on it.
std::string layoutFaults(const QWidget& panel, const QWidget& redNote)
{
    QList<const QWidget*> shown;
    // Only direct children share the panel's coordinates, so their geometries can be compared with
    // each other and with its rectangle.
    for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Asks whether the child would show if the panel did, so controls hidden on purpose are
        // left out even when the panel itself is not on the screen.
        if (child->isVisibleTo(&panel))
            shown.append(child);
    }
    const auto name = [](const QWidget* widget) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        return label ? label->text() : QString::fromLatin1(widget->metaObject()->className());
    };
    QStringList faults;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRect place = shown[i]->geometry();
        if (shown[i] != &redNote && !panel.rect().contains(place))
            faults.append(u"outside: "_s + name(shown[i]));
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            // Controls that merely touch pass, as intersects() needs at least one shared pixel.
            if (place.intersects(shown[j]->geometry()))
                faults.append(name(shown[i]) + u" overlaps "_s + name(shown[j]));
        }
        const auto* label = qobject_cast<const QLabel*>(shown[i]);
        // A wrapped label can grow only downwards, so its height is compared for the width it has.
        // An unwrapped one must fit its text in width and one line of the font in height.
        const bool clipped =
            label && (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                        : label->sizeHint().width() > label->width() ||
                                              label->fontMetrics().height() > label->height());
        if (clipped)
            faults.append(u"clipped: "_s + name(shown[i]));
    }
    // The faults are joined into one string, so a failed comparison with "" prints them all.
    return faults.join(u"; "_s).toStdString();
}

struct BilingualNote {
    app::Language language;
    QString text;
};

bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // The dialog reacts to gaining and losing activation, so a test has to know that the change
    // has really taken place before it checks the hotkeys.
    return QTest::qWaitForWindowActive(&window);
}

class OptionsDialogTest : public ::testing::Test, protected test::SessionWorld {
protected:
    QString dataFolder() const { return session.state().data.folder; }
    QString optionFile() const { return dataFolder() + u"/option"_s; }

    app::IniDocument ini(const QString& path) const
    {
        // A file that cannot be read gives an empty document, so the checks on its keys fail
        // instead of the test crashing.
        return app::readIniFile(path).value_or(app::IniDocument());
    }

    // The user clicks the caption of a check box without moving the window.
    void clickCaption(OptionSwitch which)
    {
        QLabel& caption = dialog.checkBoxCaption(which);
        const QPointF global = caption.mapToGlobal(QPointF(2, 2));
        // Press and release have the same global position, because a caption toggles its box only
        // if the window was not dragged in between.
        test::press(&caption, {2, 2}, global);
        test::release(&caption, {2, 2}, global);
    }

    // The user replaces the text of a box by typing.
    static void type(QLineEdit& box, const QString& text)
    {
        // Clearing by Backspace first lets an empty `text` leave an empty box, as the test of the
        // folder path needs.
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, text);
    }

    // The user picks item `index` of a list.
    static void choose(QComboBox& list, int index)
    {
        // Setting the index from code does not emit activated(), which Qt keeps for choices made
        // by the user, so the signal is sent by hand after the index is in place.
        list.setCurrentIndex(index);
        Q_EMIT list.activated(index);
    }

    void press(int number, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The key goes straight to the box, so this works whichever page is shown.
        QTest::keyClick(&dialog.hotkeyBox(number), key, modifiers);
    }

    platform::fake::FakeFolderPicker picker;
    RecordedMessages messages;
    // Declared last because it receives the picker and the messages by reference: they must exist
    // before it and outlive it.
    OptionsDialog dialog{{session, fake.platform, fake.hotkeys, nullptr, picker, drag, messages}};
};

TEST_F(OptionsDialogTest, CreationRegistersTheSavedHotkeysAndMarksARefusedOneRed)
{
    EXPECT_FALSE(dialog.isVisible());
    // The dialog has not been opened yet, so creating it is enough to make the hotkeys work.
    EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);
    for (int number = 1; number <= 6; ++number)
        EXPECT_EQ(textColour(dialog.hotkeyLabel(number)), Black) << number;

    // Another program holds Shift+Ctrl+V: its label turns red and the other five still work.
    fake.hotkeys.unregisterHotkey(1);
    fake.hotkeys.setTaken(24662);
    // Registration happens at creation, so a refusal needs a second dialog. The code has to be let
    // go and marked as taken before that.
    OptionsDialog second{{session, fake.platform, fake.hotkeys, nullptr, picker, drag, messages}};
    EXPECT_EQ(textColour(second.hotkeyLabel(1)), Red);
    for (int number = 2; number <= 6; ++number)
        EXPECT_EQ(textColour(second.hotkeyLabel(number)), Black) << number;
    QMap<int, platform::ShortcutCode> others = DefaultHotkeys;
    others.remove(1);
    // The refused hotkey is missing altogether; the dialog does not fall back to another
    // combination for it.
    EXPECT_EQ(fake.hotkeys.registered(), others);
    EXPECT_EQ(textColour(second.redNote()), Red);
}

TEST_F(OptionsDialogTest, TheWindowIsABorderlessDialogWithItsOwnTaskBarButton)
{
    EXPECT_EQ(dialog.size(), QSize(440, 409));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.pages().tabsClosable());
    EXPECT_EQ(dialog.pages().geometry(), QRect(8, 8, 424, 370));
    EXPECT_EQ(dialog.okButton().geometry(), QRect(8, 380, 91, 21));
    EXPECT_EQ(dialog.cancelButton().geometry(), QRect(105, 380, 91, 21));
    // The button covers x = 338 to 428, and its right edge stays there when a longer caption
    // widens it.
    EXPECT_EQ(dialog.defaultButton().geometry(), QRect(338, 380, 91, 21));
    EXPECT_EQ(dialog.trackBar().minimum(), 0);
    // The bar runs opposite to the stored alpha: value = 255 - alpha. Its range of 0 to 254
    // therefore gives alpha 255 to 1, so the main window can never be made fully invisible.
    EXPECT_EQ(dialog.trackBar().maximum(), 254);
    EXPECT_EQ(dialog.hotkeyBox(4).geometry(), QRect(16, 91, 121, 19));
    EXPECT_EQ(dialog.hotkeyLabel(4).x(), 143);
}

TEST_F(OptionsDialogTest, TheSystemPageSaysWhichClipboardIsWatchedAndWhatThatMeans)
{
    using platform::ClipboardBackend;
    struct Case {
        ClipboardBackend backend;
        QString english;
        QString russian;
    };
    // The start of each note, and what it means for copies made elsewhere.
    const Case cases[] = {
        {ClipboardBackend::X11, u"Clipboard: X11.\n\nCopies made in any program"_s,
         u"Буфер обмена: X11.\n\nКопирование в любой программе"_s},
        {ClipboardBackend::Wayland, u"Clipboard: Wayland, through the compositor's data-control"_s,
         u"Буфер обмена: Wayland, через протокол управления буфером обмена композитора"_s},
        {ClipboardBackend::XWayland, u"Clipboard: X11 through XWayland.\n\nThis Wayland"_s,
         u"Буфер обмена: X11 через XWayland.\n\nЭтот композитор Wayland"_s},
    };
    for (const Case& c : cases) {
        // The backend is changed under an existing dialog, so the note must be made up again by
        // the time the dialog is open.
        fake.platform.clipboardBackend = c.backend;
        for (const app::Language language : test::EveryLanguage) {
            test::showInLanguage(session.state(), language);
            dialog.open();
            dialog.showPage(OptionsPage::System);
            const QString note = dialog.clipboardNote().text();
            EXPECT_TRUE(note.startsWith(language == app::Language::English ? c.english : c.russian))
                << note.toStdString();
            // Page 2 is the system page. The note differs in length with backend and language, so
            // the layout is checked for each pair.
            EXPECT_EQ(layoutFaults(*dialog.pages().widget(2), dialog.redNote()), "");
            // Nothing here to set back.
            EXPECT_FALSE(dialog.defaultButton().isVisibleTo(&dialog));
            // Cancelling also goes back to the main page, so each round starts from the same
            // state.
            dialog.cancel();
        }
    }
    // This is the note of the last round: XWayland, in the language that ends the list, which is
    // Russian.
    const QString xwayland = dialog.clipboardNote().text();
    EXPECT_TRUE(xwayland.contains(u"только пока одно из окон Veltrane в фокусе"_s))
        << xwayland.toStdString();
    // Opening again shows the main page, which has values to set back, so the button must return.
    dialog.open();
    EXPECT_TRUE(dialog.defaultButton().isVisibleTo(&dialog));
}

TEST_F(OptionsDialogTest, CaptionsInBothLanguages)
{
    struct Caption {
        // A function and not a stored text, because the same control is read again after each
        // change of language.
        std::function<QString()> shown;
        QString english;
        QString russian;
    };
    // The index is captured by value in the inner function, which outlives the call that made it.
    const auto tab = [this](int i) { return [this, i] { return dialog.pages().tabText(i); }; };
    const auto caption = [this](OptionSwitch which) {
        return [this, which] { return dialog.checkBoxCaption(which).text(); };
    };
    const auto hotkey = [this](int n) {
        return [this, n] { return dialog.hotkeyLabel(n).text(); };
    };
    const auto folderItem = [this](int i) {
        return [this, i] { return dialog.folderList().itemText(i); };
    };
    const Caption captions[] = {
        {[this] { return dialog.windowTitle(); }, u"Options - Veltrane v1.8"_s,
         u"Настройки - Veltrane v1.8"_s},
        {tab(0), u"General"_s, u"Основные"_s},
        {tab(1), u"Global hotkeys"_s, u"Глобальные горячие клавиши"_s},
        {tab(2), u"System"_s, u"Система"_s},
        {caption(OptionSwitch::PopupOnChange), u"Show a pop-up window when the clipboard changes"_s,
         u"Показывать всплывающее окно при изменении буфера обмена"_s},
        {caption(OptionSwitch::AlphaOnlyWhenInactive),
         u"Transparency only when the window is not active"_s,
         u"Прозрачность только когда окно не активно"_s},
        {caption(OptionSwitch::ShowHints), u"Show tooltips"_s, u"Включить подсказки"_s},
        {caption(OptionSwitch::AutoUpdate), u"Allow automatic updates"_s,
         u"Разрешить автоматическое обновление"_s},
        {caption(OptionSwitch::Autostart), u"Start automatically when you log in"_s,
         u"Автоматическая загрузка при входе в систему"_s},
        {caption(OptionSwitch::SaveHistory), u"Save clipboard history"_s,
         u"Сохранять историю буферов обмена"_s},
        {caption(OptionSwitch::MoveToEndWhenUsed),
         u"Move an entry to the end of the list when it is used"_s,
         u"Перемещать буфер обмена в конец списка при его использовании"_s},
        {caption(OptionSwitch::CaptureDelay), u"Use a delay when processing a new clipboard"_s,
         u"Использовать задержку при обработке нового буфера обмена"_s},
        {folderItem(0), u"In the program's folder"_s, u"В папке с программой"_s},
        {folderItem(1), u"In the user's folder"_s, u"В папке пользователя"_s},
        {folderItem(2), u"In another folder..."_s, u"В другой папке..."_s},
        {[this] { return dialog.languageList().itemText(1); }, u"Русский"_s, u"Русский"_s},
        {hotkey(1), u"Show the pop-up window"_s, u"Показать всплывающее окно"_s},
        {hotkey(2), u"Clear the clipboard"_s, u"Очистить буфер обмена"_s},
        {hotkey(3), u"Start/stop tracking the clipboard"_s,
         u"Запустить/остановить слежение за буфером обмена"_s},
        {hotkey(4), u"Add the current clipboard"_s, u"Добавить текущий буфер обмена"_s},
        {hotkey(5), u"Show the main window"_s, u"Показать главное окно"_s},
        {hotkey(6), u"Fix the layout of the current clipboard"_s,
         u"Исправить раскладку текущего буфера обмена"_s},
        {[this] { return dialog.redNote().text(); },
         u"If a hotkey is highlighted in red, choose another key"_s,
         u"Если горячая клавиша подсвечена красным, необходимо её перенастроить"_s},
        {[this] { return dialog.okButton().caption(); }, u"OK"_s, u"Ок"_s},
        {[this] { return dialog.cancelButton().caption(); }, u"Cancel"_s, u"Отмена"_s},
        {[this] { return dialog.defaultButton().caption(); }, u"Default"_s, u"По умолчанию"_s},
    };
    const auto labelTexts = [this] {
        QStringList texts;
        // Some labels have no accessor of their own, so they are looked up by text among all
        // labels of the main page.
        for (const QLabel* label : dialog.pages().widget(0)->findChildren<QLabel*>())
            texts.append(label->text());
        return texts;
    };

    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(session.state(), language);
        dialog.open();
        for (const Caption& c : captions)
            EXPECT_EQ(c.shown(), language == app::Language::English ? c.english : c.russian);
        // Every tab shows whole, without scroll arrows.
        EXPECT_LE(dialog.pages().tabBar()->sizeHint().width(), dialog.pages().width());
        const QStringList labels = labelTexts();
        // These three are the same in both languages: the language label stays Russian even in the
        // English dialog.
        for (const QString& fixed : {u"Выбор языка:"_s, u"(min)"_s, u"(max)"_s})
            EXPECT_TRUE(labels.contains(fixed)) << fixed.toStdString();
        const QStringList translated = language == app::Language::English
                                           ? QStringList{u"Transparency of the main window:"_s,
                                                         u"0 = all"_s, u"Store data in:"_s}
                                           : QStringList{u"Прозрачность главного окна:"_s,
                                                         u"0 = все"_s, u"Хранить данные в:"_s};
        for (const QString& text : translated)
            EXPECT_TRUE(labels.contains(text)) << text.toStdString();
        // A caption wider than its button in the font shown widens the button, and Default
        // keeps its right edge.
        const GlowButton& reset = dialog.defaultButton();
        // The standard button starts at 338 and is 91 wide, so its last column is 338 + 91 - 1 =
        // 428.
        EXPECT_EQ(reset.geometry().right(), 428);
        EXPECT_GT(reset.width(),
                  QFontMetrics(GlowButton::captionFont()).horizontalAdvance(reset.caption()));
        // The red note's last line ends inside the page, 336 px high.
        EXPECT_EQ(dialog.redNote().geometry().bottom(), 334);
        dialog.cancel();
    }
    // The third hotkey's label takes two lines in Russian.
    EXPECT_EQ(dialog.hotkeyLabel(3).geometry(), QRect(143, 62, 270, 27));
    test::showInLanguage(session.state(), app::Language::English);
    dialog.open();
    // Going back to English must undo the taller label: one line of 13 pixels, six pixels lower.
    EXPECT_EQ(dialog.hotkeyLabel(3).geometry(), QRect(143, 68, 270, 13));
}

TEST_F(OptionsDialogTest, OpenShowsTheSettingsOfTheMoment)
{
    app::Settings& settings = session.state().settings;
    settings.setValue(Option::PopupOnChange, 1);
    settings.setValue(Option::ShowHints, 0);
    // Alpha 100 appears on the reversed track bar as 255 - 100 = 155.
    settings.setValue(Option::AlphaValue, 100);
    settings.setValue(Option::HistoryLimit, 42);
    settings.autostart = false;

    dialog.open();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.languageList().currentIndex(), 0);
    EXPECT_TRUE(dialog.checkBox(OptionSwitch::PopupOnChange).isChecked());
    EXPECT_FALSE(dialog.checkBox(OptionSwitch::ShowHints).isChecked());
    EXPECT_FALSE(dialog.checkBox(OptionSwitch::Autostart).isChecked());
    EXPECT_TRUE(dialog.checkBox(OptionSwitch::CaptureDelay).isChecked());
    EXPECT_EQ(dialog.trackBar().value(), 155);
    EXPECT_EQ(dialog.limitBox().text(), u"42"_s);
    // The list items are in the order of the DataFolderMode values, so an index can be compared
    // with the mode directly.
    EXPECT_EQ(dialog.folderList().currentIndex(),
              static_cast<int>(app::DataFolderMode::UserFolder));
    EXPECT_EQ(dialog.pathBox().text(), dataFolder());
    EXPECT_TRUE(dialog.pathBox().isReadOnly());
    EXPECT_EQ(dialog.hotkeyBox(6).text(), u"Ctrl+Alt+C"_s);
    // The alpha value belongs to the main window. Opening the dialog must not make it see-through,
    // even with a saved alpha of 100.
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);
}

TEST_F(OptionsDialogTest, ACaptionTogglesItsBoxUnlessTheWindowWasDragged)
{
    dialog.open();
    clickCaption(OptionSwitch::SaveHistory);
    EXPECT_FALSE(dialog.checkBox(OptionSwitch::SaveHistory).isChecked());
    // The form holds the edited values apart from the settings, and it must change along with the
    // box.
    EXPECT_FALSE(dialog.form().isOn(OptionSwitch::SaveHistory));
    clickCaption(OptionSwitch::SaveHistory);
    EXPECT_TRUE(dialog.form().isOn(OptionSwitch::SaveHistory));

    QLabel& caption = dialog.checkBoxCaption(OptionSwitch::AutoUpdate);
    const QPoint before = dialog.pos();
    const QPointF global = caption.mapToGlobal(QPointF(2, 2));
    test::press(&caption, {2, 2}, global);
    // The pointer moves by (60, 40) while the button is held, which turns the click into a drag of
    // the window.
    test::move(&caption, {2, 2}, global + QPointF(60, 40));
    test::release(&caption, {2, 2}, global + QPointF(60, 40));
    EXPECT_NE(dialog.pos(), before);
    // The release came after a drag, so the box keeps its initial tick.
    EXPECT_TRUE(dialog.checkBox(OptionSwitch::AutoUpdate).isChecked());
}

// Where windows cannot be made see-through (natively on Wayland), the preview leaves the dialog
// opaque rather than asking for an opacity at every step of the track bar.
TEST_F(OptionsDialogTest, WithoutWindowOpacityTheTrackBarStillSetsTheValueButNotTheWindow)
{
    fake.desktop.setWindowOpacityAllowed(false);
    dialog.open();
    dialog.trackBar().setValue(155);
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);
    dialog.accept();
    // The value is still saved: 255 - 155 = 100. Only the preview is left out.
    EXPECT_EQ(session.state().settings.value(Option::AlphaValue), 100);
}

TEST_F(OptionsDialogTest, TheTrackBarPreviewsTheOpacityUntilItIsLetGo)
{
    dialog.open();
    dialog.trackBar().setValue(155);
    // The tolerance of 0.01 is wider than one opacity step of 1/255, about 0.004, so rounding to a
    // whole step does not fail the test.
    EXPECT_NEAR(dialog.windowOpacity(), 100.0 / 255.0, 0.01);
    QTest::mouseRelease(&dialog.trackBar(), Qt::LeftButton);
    // Letting go ends the preview, but the chosen value stays in the bar and is applied by
    // accept() below.
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);

    dialog.accept();
    EXPECT_EQ(session.state().settings.value(Option::AlphaValue), 100);
}

TEST_F(OptionsDialogTest, DefaultResetsOnlyThePageShownAndCancelKeepsTheSavedValues)
{
    // Saved: hotkey 2 is Ctrl+F2, the limit 300, no pop-up.
    dialog.open();
    press(2, Qt::Key_F2, Qt::ControlModifier);
    type(dialog.limitBox(), u"300"_s);
    dialog.accept();
    // Keeps the exact bytes of the file to compare after the cancel. The file is closed when the
    // lambda ends, and a failed open gives an empty array, which the next check catches.
    const QByteArray saved = [this] {
        QFile file(optionFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(saved.isEmpty());

    dialog.open();
    clickCaption(OptionSwitch::PopupOnChange);
    dialog.showPage(OptionsPage::Hotkeys);
    dialog.resetShownPage();
    // Back to the default code of hotkey 2, not to the saved Ctrl+F2.
    EXPECT_EQ(dialog.hotkeyBox(2).code(), 24664);
    // The main page keeps its edit.
    EXPECT_TRUE(dialog.checkBox(OptionSwitch::PopupOnChange).isChecked());
    EXPECT_EQ(dialog.limitBox().text(), u"300"_s);

    dialog.showPage(OptionsPage::Main);
    dialog.trackBar().setValue(200);
    dialog.resetShownPage();
    EXPECT_FALSE(dialog.checkBox(OptionSwitch::PopupOnChange).isChecked());
    EXPECT_EQ(dialog.limitBox().text(), u"1000"_s);
    // The default alpha is 200, and 255 - 200 gives 55 on the bar.
    EXPECT_EQ(dialog.trackBar().value(), 55);
    // The language is reset too, to Russian at index 1, but only in the list: the session stays in
    // English, as checked after the cancel.
    EXPECT_EQ(dialog.languageList().currentIndex(), 1);
    EXPECT_DOUBLE_EQ(dialog.windowOpacity(), 1.0);

    dialog.showPage(OptionsPage::Hotkeys);
    dialog.cancel();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.currentPage(), OptionsPage::Main);
    // Cancelling drops the reset as well and brings back the saved Ctrl+F2, in the box and in the
    // registration.
    EXPECT_EQ(dialog.hotkeyBox(2).code(), 0x4071);
    EXPECT_EQ(fake.hotkeys.registered().value(2), 0x4071);
    EXPECT_EQ(session.state().settings.value(Option::HistoryLimit), 300);
    EXPECT_EQ(session.state().settings.language, app::Language::English);
    QFile file(optionFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither the resets nor the cancel may write to the file.
    EXPECT_EQ(file.readAll(), saved);
}

TEST_F(OptionsDialogTest, OkAppliesEverythingAndWritesEveryKeyWithoutARestart)
{
    // Puts one entry into the history, so that there is a slot file whose place can be checked at
    // the end.
    copyText(u"slot one"_s);
    // The spies are set up before the dialog opens, so a signal sent too early would show as a
    // count above one.
    QSignalSpy language(&dialog, &OptionsDialog::languageApplied);
    QSignalSpy settings(&dialog, &OptionsDialog::settingsApplied);
    dialog.open();
    choose(dialog.languageList(), 1);
    clickCaption(OptionSwitch::PopupOnChange);
    clickCaption(OptionSwitch::CaptureDelay);
    type(dialog.limitBox(), u"5"_s);
    press(6, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);

    // Goes through the button, and so also checks that it leads to accept().
    dialog.okButton().click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_EQ(language.size(), 1);
    EXPECT_EQ(settings.size(), 1);
    const app::Settings& applied = session.state().settings;
    EXPECT_EQ(applied.language, app::Language::Russian);
    EXPECT_TRUE(applied.isOn(Option::PopupOnChange));
    EXPECT_FALSE(applied.isOn(Option::CaptureDelay));
    EXPECT_EQ(applied.value(Option::HistoryLimit), 5);
    EXPECT_EQ(app::readOptionsFile(dataFolder() + u"/options"_s)->first(), 1);
    const app::IniDocument option = ini(optionFile());
    // Only a few settings were changed, yet all eleven keys are written, so the file is complete
    // by itself.
    EXPECT_EQ(option.keys(u"ololo"), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                                  u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    EXPECT_EQ(option.keys(u"lololo"),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    EXPECT_EQ(option.value(u"ololo", u"7"), u"5"_s);
    // Codes are stored as decimal text: 0xC04C, Ctrl+Alt+L, is written as 49228.
    EXPECT_EQ(option.value(u"lololo", u"6"), QString::number(0xC04C));
    EXPECT_EQ(fake.hotkeys.registered().value(6), 0xC04C);
    // The dialog speaks the new language after OK.
    EXPECT_EQ(dialog.windowTitle(), u"Настройки - Veltrane v1.8"_s);
    // Nothing moved and nothing restarts.
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    // The data folder did not change, so the history stays where it was.
    EXPECT_TRUE(QFile::exists(dataFolder() + u"/cp.1"_s));
}

// accept() works in order and stops at the first bad value. What comes before the limit is already
// applied and stays so, while the limit itself and the option file are left untouched.
TEST_F(OptionsDialogTest, ABadLimitShowsAMessageAndKeepsTheDialogOpenWithTheEarlierStepsApplied)
{
    QSignalSpy language(&dialog, &OptionsDialog::languageApplied);
    dialog.open();
    clickCaption(OptionSwitch::PopupOnChange);
    clickCaption(OptionSwitch::Autostart);
    clickCaption(OptionSwitch::SaveHistory);
    clickCaption(OptionSwitch::MoveToEndWhenUsed);
    type(dialog.limitBox(), u"ten"_s);

    dialog.accept();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.errors,
              QStringList{u"The number of history entries to keep must be a whole number."_s});
    // The language is applied before the limit is checked, so its signal comes even though
    // accept() did not finish.
    EXPECT_EQ(language.size(), 1);
    const app::Settings& applied = session.state().settings;
    EXPECT_TRUE(applied.isOn(Option::PopupOnChange));
    EXPECT_FALSE(applied.autostart);
    // Turning off the automatic start takes effect on the platform too, not just in the settings.
    EXPECT_FALSE(fake.autostart.programPath().has_value());
    EXPECT_FALSE(applied.isOn(Option::SaveHistory));
    EXPECT_TRUE(applied.isOn(Option::MoveToEndWhenUsed));
    EXPECT_EQ(applied.value(Option::HistoryLimit), 1000);
    EXPECT_FALSE(QFile::exists(optionFile()));

    // In Russian the message is Russian.
    choose(dialog.languageList(), 1);
    dialog.accept();
    // The list still holds the English message of the first attempt, so the last entry is the one
    // to compare. It is Russian because the language is applied before the limit fails.
    EXPECT_EQ(messages.errors.last(),
              u"Число сохраняемых записей истории должно быть целым числом."_s);
}

TEST_F(OptionsDialogTest, AnotherFolderMustBeGivenByItsFullPath)
{
    dialog.open();
    // The picker is cancelled: the path stays, and can be typed.
    choose(dialog.folderList(), static_cast<int>(app::DataFolderMode::ChosenFolder));
    EXPECT_EQ(dialog.pathBox().text(), dataFolder());
    // Choosing this mode makes the box editable even if no folder was picked; in the other two
    // modes it is read-only.
    EXPECT_FALSE(dialog.pathBox().isReadOnly());

    // An empty path and a relative one are both refused, since neither says where the data would
    // be regardless of the current folder.
    for (const QString& typed : {QString(), u"state/here"_s}) {
        type(dialog.pathBox(), typed);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(messages.errors,
              QStringList(2, u"The folder to store the data in must be given by its full path."_s));
    // The folder is checked before anything about it changes, so the old mode stays and no restart
    // is asked for.
    EXPECT_EQ(session.state().data.mode, app::DataFolderMode::UserFolder);
    EXPECT_FALSE(QFile::exists(optionFile()));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());

    // The program's folder again: fixed, not editable.
    choose(dialog.folderList(), static_cast<int>(app::DataFolderMode::BesideProgram));
    EXPECT_EQ(dialog.pathBox().text(), session.state().program.folder);
    EXPECT_TRUE(dialog.pathBox().isReadOnly());
}

TEST_F(OptionsDialogTest, TheSameFolderWrittenAnotherWayMovesNothing)
{
    copyText(u"slot one"_s);
    dialog.open();
    // The answer has to be queued first, because choosing the item asks the picker at once. The
    // added slash names the same folder in another spelling.
    picker.addAnswer(dataFolder() + u"/"_s);
    choose(dialog.folderList(), static_cast<int>(app::DataFolderMode::ChosenFolder));

    dialog.accept();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    EXPECT_TRUE(QFile::exists(dataFolder() + u"/cp.1"_s));
    EXPECT_TRUE(QFile::exists(dataFolder() + u"/id"_s));
    // The mode is saved as chosen although the folder is the same, so only the move and the
    // restart are left out.
    EXPECT_EQ(session.state().data.mode, app::DataFolderMode::ChosenFolder);
}

TEST_F(OptionsDialogTest, ANewFolderMovesTheStateAndAsksForTheRestart)
{
    copyText(u"slot one"_s);
    // Copied now, because dataFolder() gives the new folder after accept().
    const QString old = dataFolder();
    const QString chosen = root.filePath(u"elsewhere/state"_s);
    dialog.open();
    picker.addAnswer(chosen);
    choose(dialog.folderList(), static_cast<int>(app::DataFolderMode::ChosenFolder));
    // The picker is asked with the current folder to begin from.
    EXPECT_EQ(picker.askedWith(), QStringList{old});

    dialog.accept();

    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    // The program is started once more with this argument instead of going on with its files in
    // another place.
    EXPECT_EQ(fake.launcher.starts()[0].arguments, QStringList{u"reboot"_s});
    for (const QString& name : {u"cp.1"_s, u"cp.r.1"_s, u"id"_s, u"options"_s}) {
        EXPECT_TRUE(QFile::exists(chosen + u'/' + name)) << name.toStdString();
        // The files are moved and not copied: none of the four may remain in the old folder.
        EXPECT_FALSE(QFile::exists(old + u'/' + name)) << name.toStdString();
    }
    // The option file is read from the new folder, and its key 9 names that folder.
    EXPECT_EQ(ini(chosen + u"/option"_s).value(u"ololo", u"9"), chosen);
    EXPECT_EQ(session.state().data.folder, chosen);
}

TEST_F(OptionsDialogTest, WhileOpenTheHotkeysAreLetGoWhenActiveAndFollowTheBoxesWhenNot)
{
    QWidget otherWindow;
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A registered combination would be caught before it reached a hotkey box, so none is held
    // while the user may be recording one.
    EXPECT_TRUE(fake.hotkeys.registered().isEmpty());

    dialog.showPage(OptionsPage::Hotkeys);
    press(2, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(activate(otherWindow));
    QMap<int, platform::ShortcutCode> unsaved = DefaultHotkeys;
    // 0x4078 is Ctrl+F9, taken from the box although it has not been saved. The other five keep
    // their codes.
    unsaved.insert(2, 0x4078);
    EXPECT_EQ(fake.hotkeys.registered(), unsaved);

    ASSERT_TRUE(activate(dialog));
    EXPECT_TRUE(fake.hotkeys.registered().isEmpty());

    // Closing by the tab's close button drops the unsaved key and registers the saved ones.
    Q_EMIT dialog.pages().tabCloseRequested(1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.currentPage(), OptionsPage::Main);
    EXPECT_EQ(dialog.hotkeyBox(2).code(), 24664);
    // Compared after the dialog is gone: the saved codes replace both the empty registration and
    // the unsaved key.
    EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);

    // A hidden dialog leaves the hotkeys alone when the focus moves.
    ASSERT_TRUE(activate(otherWindow));
    EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);
}

// A hotkey box takes most keys for itself, so Esc has to be tried both from an ordinary text box
// and from a hotkey box, where pressed alone it must still reach the dialog.
TEST_F(OptionsDialogTest, EscCancelsUnlessAHotkeyBoxRecordsItWithAModifier)
{
    struct Case {
        OptionsPage page;
        std::function<QWidget&()> focused;
    };
    const Case cases[] = {
        {OptionsPage::Main, [this]() -> QWidget& { return dialog.limitBox(); }},
        {OptionsPage::Hotkeys, [this]() -> QWidget& { return dialog.hotkeyBox(3); }},
    };
    const auto savedLimit = session.state().settings.value(Option::HistoryLimit);
    for (const Case& c : cases) {
        dialog.open();
        ASSERT_TRUE(activate(dialog));
        // Unsaved edits on both pages give the cancel something to undo.
        type(dialog.limitBox(), u"300"_s);
        dialog.showPage(OptionsPage::Hotkeys);
        press(2, Qt::Key_F9, Qt::ControlModifier);
        // With a modifier Esc is a hotkey like any other key.
        press(1, Qt::Key_Escape, Qt::ControlModifier);
        EXPECT_EQ(dialog.hotkeyBox(1).text(), u"Ctrl+Esc"_s);
        // Checked before the plain Esc, or a dialog already closed by Ctrl+Esc would pass the test
        // below.
        ASSERT_TRUE(dialog.isVisible());

        dialog.showPage(c.page);
        QWidget& focused = c.focused();
        focused.setFocus();
        QTest::keyClick(&focused, Qt::Key_Escape);

        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.currentPage(), OptionsPage::Main);
        EXPECT_EQ(dialog.hotkeyBox(1).code(), 24662);
        EXPECT_EQ(dialog.hotkeyBox(2).code(), 24664);
        // The focused box got the plain Esc and must not have recorded it.
        EXPECT_EQ(dialog.hotkeyBox(3).code(), 24658);
        EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);
        EXPECT_EQ(session.state().settings.value(Option::HistoryLimit), savedLimit);
    }
}

TEST_F(OptionsDialogTest, WhereTheDesktopBindsTheKeysEachBoxShowsTheKeysItReports)
{
    EXPECT_FALSE(dialog.triggerLabel(1).isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.desktopNote().isVisibleTo(&dialog));
    fake.hotkeys.setTriggerDescription(1, u"Ctrl+Shift+V"_s);
    fake.hotkeys.setTriggerDescription(2, u"Meta+X"_s);
    // The descriptions are set before the mechanism changes, so the dialog has to pick up keys
    // that were reported earlier.
    fake.hotkeys.setMechanism(HotkeyMechanism::DesktopShortcuts);

    struct Shown {
        app::Language language;
        QString first;
        QString third;
        QString note;
    };
    const Shown languages[] = {
        {app::Language::English, u"Desktop: Ctrl+Shift+V"_s, u"Desktop: no keys yet"_s,
         u"The desktop asks you to confirm these keys and may choose others. You can change "
         u"them in its keyboard settings."_s},
        {app::Language::Russian, u"В системе: Ctrl+Shift+V"_s,
         u"В системе: клавиши пока не назначены"_s,
         u"Рабочий стол попросит подтвердить эти клавиши и может выбрать другие. Изменить их "
         u"можно в его настройках клавиатуры."_s},
    };
    for (const Shown& shown : languages) {
        test::showInLanguage(session.state(), shown.language);
        dialog.open();
        dialog.showPage(OptionsPage::Hotkeys);
        EXPECT_FALSE(dialog.showsCommands());
        for (int number = 1; number <= 6; ++number) {
            EXPECT_TRUE(dialog.hotkeyBox(number).isVisible()) << number;
            EXPECT_TRUE(dialog.triggerLabel(number).isVisible()) << number;
        }
        EXPECT_EQ(dialog.triggerLabel(1).text(), shown.first);
        // Only the end is compared, because the words before the colon depend on the language.
        EXPECT_TRUE(dialog.triggerLabel(2).text().endsWith(u": Meta+X"));
        // Nothing was reported for hotkey 3, so its label says that it has no keys yet instead of
        // staying empty.
        EXPECT_EQ(dialog.triggerLabel(3).text(), shown.third);
        EXPECT_TRUE(dialog.desktopNote().isVisible());
        EXPECT_EQ(dialog.desktopNote().text(), shown.note);
        EXPECT_TRUE(dialog.redNote().isVisible());
        EXPECT_EQ(layoutFaults(*dialog.hotkeyBox(1).parentWidget(), dialog.redNote()), "");
        dialog.cancel();
    }

    // A key the desktop reports later shows at once.
    fake.hotkeys.setTriggerDescription(3, u"F7"_s);
    // The dialog is closed at this point and still in Russian from the last round, so the label is
    // updated without being opened again.
    EXPECT_EQ(dialog.triggerLabel(3).text(), u"В системе: F7"_s);
}

TEST_F(OptionsDialogTest, KeysTheDesktopBindsStayBoundWhileTheDialogIsActive)
{
    fake.hotkeys.setMechanism(HotkeyMechanism::DesktopShortcuts);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Unlike grabbed keys, these stay registered while the dialog is active.
    EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);

    // The new key is bound when the dialog closes with OK.
    press(2, Qt::Key_F9, Qt::ControlModifier);
    // Editing a box changes nothing at the desktop; the new code goes there with accept().
    EXPECT_EQ(fake.hotkeys.registered(), DefaultHotkeys);
    dialog.accept();
    EXPECT_EQ(fake.hotkeys.registered().value(2), 0x4078);
}

TEST_F(OptionsDialogTest, WhereNoProgramMayHaveHotkeysThePageShowsTheCommandsToBind)
{
    fake.hotkeys.setMechanism(HotkeyMechanism::None);
    const BilingualNote notes[] = {
        {app::Language::English,
         u"This desktop does not let programs set global hotkeys. Bind these commands to keys "
         u"in its keyboard settings:"_s},
        {app::Language::Russian,
         u"Этот рабочий стол не даёт программам назначать глобальные горячие клавиши. "
         u"Назначьте клавиши этим командам в его настройках клавиатуры:"_s},
    };
    for (const BilingualNote& note : notes) {
        test::showInLanguage(session.state(), note.language);
        dialog.open();
        dialog.showPage(OptionsPage::Hotkeys);
        // The checks below read the controls of the command view, so the round ends here if the
        // hotkey boxes are shown instead.
        ASSERT_TRUE(dialog.showsCommands());
        EXPECT_FALSE(dialog.hotkeyBox(1).isVisible());
        EXPECT_FALSE(dialog.redNote().isVisible());
        EXPECT_EQ(dialog.commandsNote().text(), note.text);
        for (const app::NamedAction& action : app::NamedActions) {
            const QLabel& command = dialog.commandLabel(action.hotkeyId);
            EXPECT_TRUE(command.isVisible());
            EXPECT_EQ(command.text(), u"veltrane action "_s + action.name);
            // The user has to carry the command over to the desktop's settings, so it must be
            // possible to select and copy it.
            EXPECT_TRUE(command.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
            // Each command is listed under the same name as its hotkey, in the current language,
            // so the two views cannot drift apart.
            EXPECT_EQ(dialog.commandName(action.hotkeyId).text(),
                      dialog.hotkeyLabel(action.hotkeyId).text());
        }
        EXPECT_EQ(layoutFaults(*dialog.commandLabel(1).parentWidget(), dialog.redNote()), "");
        dialog.cancel();
    }

    // Once the desktop offers to bind keys, the boxes are back.
    fake.hotkeys.setMechanism(HotkeyMechanism::DesktopShortcuts);
    // The view changes with the mechanism itself, without opening the dialog again.
    EXPECT_FALSE(dialog.showsCommands());
}

// The mechanism is left as the fake starts with it, so the page must show the plain boxes without
// any of the desktop's labels or its note.
TEST_F(OptionsDialogTest, GrabbedKeysShowNothingOfTheDesktopAndFitInBothLanguages)
{
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(session.state(), language);
        dialog.open();
        dialog.showPage(OptionsPage::Hotkeys);
        EXPECT_FALSE(dialog.showsCommands());
        EXPECT_FALSE(dialog.triggerLabel(1).isVisible());
        EXPECT_FALSE(dialog.desktopNote().isVisible());
        // Checked apart from the desktop case because hiding those labels leaves a different set
        // of controls on the same panel.
        EXPECT_EQ(layoutFaults(*dialog.hotkeyBox(1).parentWidget(), dialog.redNote()), "");
        dialog.cancel();
    }
}

} // namespace
