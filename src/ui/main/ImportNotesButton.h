#pragma once

#include <QPushButton>
#include <QStringList>

namespace rilo::ui {

// The status bar's "Tuonnin huomautukset (N)": shown while the last import left notes, and
// opens them in a list.
class ImportNotesButton : public QPushButton {
    Q_OBJECT

public:
    explicit ImportNotesButton(QWidget* parent = nullptr);

    // Keeps the notes of the packet just opened (none hides the button) and returns what the
    // status bar says of them (empty when there are none).
    QString setNotes(const QString& packetName, const QStringList& notes);

private:
    QStringList notes_;
    QString packet_;
};

} // namespace rilo::ui
