/*
 * Builds a resizable dialog that lists an import's notes under a heading naming the packet, to be
 * read and closed.
 */
#include "frmImportNotes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {

frmImportNotes::frmImportNotes(const QString& packetName, const QStringList& notes, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportNotes"));
    setWindowTitle(QStringLiteral("Tuonnin huomautukset"));
    auto* heading = new QLabel(
        QStringLiteral("Viestipaketin %1 tuonnista jäi nämä huomautukset. Viestit, joita ne "
                       "eivät mainitse, tuotiin kaikki.")
            .arg(packetName),
        this);
    heading->setObjectName(QStringLiteral("lblNotes"));
    heading->setWordWrap(true);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("lstNotes"));
    list->setWordWrap(true);
    list->setAlternatingRowColors(true);
    // The rows are only for reading, so clicking one selects nothing.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->addItems(notes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Sulje"));
    // Qt gives the Close button the reject role, so it arrives here as rejected and shares its way
    // out with Esc.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // Stretch 1 gives the list the height gained when the window grows.
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    resize(560, 300);
}

} // namespace rilo::ui
