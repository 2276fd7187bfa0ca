#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace rilo::store {
class SettingsStore;
}

namespace rilo::session {

// Everything the settings dialog edits, as plain values. Texts with line breaks (aliases, the
// template) use CR LF; the template is held with its line breaks, not with "@CR@".
struct SettingsValues {
    // The boxes of the terminal program and the UU programs, by their index in the dialog.
    enum FolderBox { Download = 0, Upload = 1, TerminalProgram = 2, Encoder = 3, Decoder = 4 };

    QString name;
    QString aliases;
    QString sig;
    QString email;
    QString url;
    QStringList tags;

    std::array<QString, 5> folders;
    int attachmentFormat = 0;
    int attachmentSize = 32;

    int quoteType = 1;
    int lineLength = 78;
    bool trimLines = true;
    bool addRe = false;
    int quoteHeaderType = 0;
    QString quoteHeaderText;

    QString format;
    bool spellCheck = true;

    bool autoOpen = false;
    bool deleteOnOpen = false;

    bool useFilters = false;
    // The rules in their shown form.
    QStringList filters;
};

// Reads the values the dialog opens with. bbsName is the mail system of the open session (empty
// without one); the MBnet system gets an e-mail address proposed when none is stored. Choices
// outside their range (a quote option 7, an attachment format -1) fall back to their defaults.
// An empty download or upload folder (the first start) shows proposedFolder instead, which is
// stored only when the dialog's values are saved.
SettingsValues loadSettingsValues(const store::SettingsStore& settings, const QString& bbsName,
                                  const QString& proposedFolder = QString());

} // namespace rilo::session
