#pragma once

#include "app/IniFile.h"

#include <QString>

#include <optional>

namespace veltrane::app {

// The three places the state can live in. The numbers are the folder-choice file's, and the
// order is that of the options dialog's list.
enum class DataFolderMode { BesideProgram = 0, UserFolder = 1, ChosenFolder = 2 };

// The mode `number` stands for; nothing for any other number.
std::optional<DataFolderMode> dataFolderModeOf(int number);

struct DataFolderChoice {
    QString folder;
    DataFolderMode mode = DataFolderMode::UserFolder;
};

// Finds the data folder from the folder-choice file "dir": beside the program when that folder is
// writable (a portable copy), else in the user's configuration folder; it is read from the first
// of the two that exists. A data folder beside the program or chosen by the user is used only
// when it is safe (see isSafeDataFolder); otherwise the user's folder takes its place, as for a
// chosen folder that cannot be created. A choice file beside a program folder that is not safe is
// neither read nor written, since others could have put it there: the one in the user's
// configuration folder serves instead.
class DataFolderLocator {
public:
    DataFolderLocator(const QString& programFolder, const QString& appDataFolder,
                      const QString& configFolder);

    // "<app data>/Quorrin Programs/Veltrane".
    QString defaultFolder() const;
    QString folderChoiceFileForReading() const;
    QString folderChoiceFileForWriting() const;

    // Works out the data folder and its mode, records both in the folder-choice file and creates
    // the folder. A chosen folder that is not an absolute path, cannot be created or cannot be
    // written falls back to the user's folder; so does a folder that is not safe, with a warning
    // on the log that names it and says why.
    DataFolderChoice resolve() const;

    // The data folder as resolve() would find it, without recording the choice or creating a
    // folder: for the helper processes, which only read the state.
    DataFolderChoice locate() const;

    // Records a new choice for the next start (the options dialog's OK).
    bool record(const DataFolderChoice& choice) const;

private:
    // What the choice file says and the folder it leads to; `mode` is the mode to record, which
    // for an unknown mode stays as it was.
    struct Found {
        IniDocument choiceFile;
        DataFolderChoice choice;
        int mode;
        // Why the folder the choice file led to was not taken; empty when it was.
        QString refusal;
    };
    using ChosenFolderCheck = bool (*)(const QString& folder);

    Found find(ChosenFolderCheck check) const;
    // The warning for a choice file beside the program that is ignored; empty when none is.
    QString ignoredChoiceFileWarning() const;
    bool writeChoiceFile(const IniDocument& choiceFile) const;

    QString m_programFolder;
    QString m_appDataFolder;
    QString m_configFolder;
};

// Creates the folder with its missing parents; a folder created here is private to the user
// (mode 0700). True when the folder exists afterwards.
bool createPrivateFolder(const QString& path);

// Whether a file can be created in the existing folder (tried with a temporary file).
bool isWritableFolder(const QString& path);

// Why the existing folder at `path` (a link to a folder counts as that folder) must not hold the
// state: another user owns it, or its group or other users may write to it, and so could read,
// replace or swap the files the program trusts. Empty when it is safe or does not exist.
QString unsafeDataFolderReason(const QString& path);
// An existing folder with no such reason.
bool isSafeDataFolder(const QString& path);

// `path` made absolute against nothing: a relative or empty path gives an empty text, an absolute
// one comes back cleaned, without a trailing separator. A path with a line break gives an empty
// text too: the folder-choice file could not hold it.
QString cleanAbsolutePath(const QString& path);

} // namespace veltrane::app
