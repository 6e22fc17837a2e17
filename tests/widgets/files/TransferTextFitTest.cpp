/*
 * Puts a TransferDialog through two languages and three modes, and fails with a list of the texts
 * that do not show whole. The fixture builds the dialog over fakes and a temporary folder; the
 * test then changes the state they share and the dialog's mode, and measures the visible dialog on
 * each pass.
 */
#include "../common/TextFit.h"
#include "app/AppState.h"
#include "files/dialog/TransferDialog.h"
#include "platform/fake/FakePlatform.h"
#include "ui/common/DragState.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using files::TransferDialog;

namespace {

// A dialog over fakes, as the editor opens it.
class TransferTextFitTest : public ::testing::Test {
protected:
    TransferTextFitTest()
    {
        state.program = app::ProgramPaths::of(root.filePath(u"prog/veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        QDir().mkpath(state.data.folder);
        state.destinationFolder = u"/home/u/Target"_s;
    }

    // Members are built in this order and before the constructor body runs, so the dialog comes
    // after what it is given, and `state` receives its paths when the dialog already exists.
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::AppState state;
    ui::DragState drag;
    platform::fake::FakeFolderPicker picker;
    TransferDialog dialog{state, drag, fake.launcher, picker, fake.desktop};
};

// Moving, copying and deleting, in both languages.
TEST_F(TransferTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    constexpr int Delete = 3;
    dialog.setFiles({u"/home/u/a.txt"_s, u"/home/u/b.txt"_s});
    for (const int language : {0, 1}) {
        state.settings.language = language;
        for (const int mode : {1, 2, Delete}) {
            dialog.setFolderFieldVisible(mode != Delete);
            dialog.setMode(mode);
            dialog.setLabels();
            dialog.show();
            // The faults are joined into one string, so a failure prints them all and an empty
            // list passes.
            EXPECT_EQ(test::textFaults(dialog).join(u'\n').toStdString(), "")
                << "language " << language << ", mode " << mode;
        }
    }
}

} // namespace
