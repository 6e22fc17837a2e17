#pragma once

#include "WaylandSession.h"
#include "harness/ProgramProcess.h"
#include "harness/Sandbox.h"
#include "harness/ToolRunner.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace veltrane::e2e {

// The real program started in the Wayland test session, in a sandbox of its own, with foot, a
// native Wayland program, holding the focus; and the other programs a test copies and pastes with.
class WaylandProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sandbox's user folders on the session's compositor; the program picks its windows'
    // platform itself.
    QProcessEnvironment environment() const;

    ToolResult run(const QString& tool, const QStringList& arguments, const QByteArray& input = {});

    QString dataFile(const QString& name) const;

    // The history's rows, oldest first: the text and its kind.
    QList<std::pair<QString, QString>> history();

    // The history's texts, for failure messages.
    std::string describeHistory();

    bool historyEndsWith(const QString& text, const QString& kind);

    // Another Wayland program copies `content` (type to bytes) as one entry, and keeps it; it
    // never answers for the `hanging` types.
    void copyEntry(const QList<std::pair<QString, QByteArray>>& content,
                   const QStringList& hanging = {}, bool exitAfterFirstAnswer = false);

    // The clipboard's types and the bytes of one, as another program reads them.
    QStringList offeredTypes();
    QByteArray paste(const QString& type);

    WaylandSession* m_session = nullptr;
    // The session bus the program and the tools use; by default one that leads nowhere.
    QString m_busAddress;
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<ProgramProcess> m_program;
    std::unique_ptr<ProgramProcess> m_owner;
};

} // namespace veltrane::e2e
