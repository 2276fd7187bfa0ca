/*
 * Keeps the notes of the last import and, on each click, opens a new list window with whatever
 * setNotes stored last.
 */
#include "ImportNotesButton.h"

#include "frmImportNotes.h"

namespace rilo::ui {

ImportNotesButton::ImportNotesButton(QWidget* parent)
    : QPushButton(parent) {
    setObjectName(QStringLiteral("cmdImportNotes"));
    setFlat(true);
    setVisible(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The list's parent is the button's top-level window, and it deletes itself when closed,
        // so no pointer is kept here.
        auto* notes = new frmImportNotes(packet_, notes_, window());
        notes->setAttribute(Qt::WA_DeleteOnClose);
        notes->show();
    });
}

QString ImportNotesButton::setNotes(const QString& packetName, const QStringList& notes) {
    notes_ = notes;
    packet_ = packetName;
    setVisible(!notes.isEmpty());
    if (notes.isEmpty())
        return {};
    setText(QStringLiteral("Tuonnin huomautukset (%1)").arg(notes.size()));
    setToolTip(notes.first());
    return notes.size() == 1 ? notes.first()
                             : QStringLiteral("Tuonnista jäi %1 huomautusta.").arg(notes.size());
}

} // namespace rilo::ui
