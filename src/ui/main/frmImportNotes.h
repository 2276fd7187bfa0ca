#pragma once

#include <QDialog>
#include <QStringList>

namespace rilo::ui {

// "Tuonnin huomautukset": what the last import noted about the packet (records left out, parts
// skipped, the session it replaced), one note a row. The notes need no answer, so the window is
// opened from the status bar rather than shown in the user's way.
class frmImportNotes : public QDialog {
    Q_OBJECT

public:
    frmImportNotes(const QString& packetName, const QStringList& notes, QWidget* parent = nullptr);
};

} // namespace rilo::ui
