#include "MessageReader.h"

#include "AnsiBody.h"
#include "ViewerPanel.h"
#include "ViewerTools.h"
#include "compose/Rot13.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "ui/shared/MenuItems.h"
#include "ui/shared/SettingToggle.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace rilo::ui {

namespace settings = store::settings;

MessageReader::MessageReader(ReaderServices services, QWidget* parent)
    : QWidget(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("MessageReader"));
    panel_ = new ViewerPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);

    ViewerTools::Services tools{
        services_.settings,
        services_.dialogs,
        services_.processRunner ? *services_.processRunner : ownRunner_,
        QCoreApplication::applicationDirPath(),
        services_.openDocument ? services_.openDocument
                               : [](const QString& path) {
                                     QDesktopServices::openUrl(QUrl::fromLocalFile(path));
                                 },
        services_.choosePrinter ? services_.choosePrinter
                                : [](QPrinter& printer, QWidget* owner) {
                                      QPrintDialog dialog(&printer, owner);
                                      return dialog.exec() == QDialog::Accepted;
                                  }};
    tools_ = std::make_unique<ViewerTools>(std::move(tools), *panel_, this);

    // The items live in a menu of the reader's own; windows add them to theirs as well.
    items_ = new QMenu(this);
    rot13_ = addMenuItem(items_, "mnuToolsROT13", QStringLiteral("&Pura salaus (ROT13)"));
    rot13_->setCheckable(true);
    connect(rot13_, &QAction::triggered, this, &MessageReader::setRot13);
    ansi_ = addSettingToggle(items_, "mnuViewAnsi", QStringLiteral("Näytä &ANSI-värit"),
                             services_.settings, settings::ShowAnsiColours,
                             [this](bool) { drawBody(); });
    fixedFont_ = addFixedFontItem(items_, panel_->txtBody(), services_.settings);
}

MessageReader::~MessageReader() = default;

QPlainTextEdit* MessageReader::body() const {
    return panel_->txtBody();
}

void MessageReader::showMessage(const session::ShownMessage& shown) {
    if (!shown.message) {
        clear();
        return;
    }
    message_ = shown.message;
    const store::MessageRecord& m = *message_;
    panel_->txtFrom()->setText(m.from);
    panel_->txtTo()->setText(m.to);
    panel_->txtDate()->setText(shown.date);
    panel_->txtSubj()->setText(m.subj);
    for (QLineEdit* field :
         {panel_->txtFrom(), panel_->txtTo(), panel_->txtDate(), panel_->txtSubj()})
        field->setCursorPosition(0);
    storedBody_ = m.body;
    followReadingSettings();
    drawBody();
}

void MessageReader::followReadingSettings() {
    // The viewer and the pane share these settings; either may have changed them since.
    const bool colours = services_.settings.getInt(settings::ShowAnsiColours) == 1;
    const bool fixed = services_.settings.getInt(settings::FixedWidthFont) == 1;
    ansi_->setChecked(colours);
    if (fixed != fixedFont_->isChecked()) {
        fixedFont_->setChecked(fixed);
        panel_->txtBody()->setFont(bodyFont(fixed));
    }
}

void MessageReader::clear() {
    message_.reset();
    for (QLineEdit* field :
         {panel_->txtFrom(), panel_->txtTo(), panel_->txtDate(), panel_->txtSubj()})
        field->clear();
    storedBody_.clear();
    drawBody();
}

void MessageReader::drawBody() {
    // A newly drawn body is never decoded.
    showAnsiBody(panel_->txtBody(), storedBody_, ansi_ && ansi_->isChecked());
    panel_->txtOriginal()->clear();
    if (rot13_)
        rot13_->setChecked(false);
}

QString MessageReader::shownBody() const {
    QString text = panel_->txtBody()->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void MessageReader::setRot13(bool decode) {
    rot13_->setChecked(decode);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPlainTextEdit* box = panel_->txtBody();
    if (decode) {
        panel_->txtOriginal()->setPlainText(box->toPlainText());
        box->setPlainText(compose::Rot13(box->toPlainText()));
    } else {
        box->setPlainText(panel_->txtOriginal()->toPlainText());
    }
    QApplication::restoreOverrideCursor();
}

void MessageReader::saveAs() {
    tools_->SaveAs(bbsName());
}

void MessageReader::print() {
    tools_->Print(bbsName());
}

void MessageReader::saveAttachments() {
    tools_->SaveAttachments();
}

void MessageReader::copyAsTag() {
    tools_->CopyAsTag();
}

void MessageReader::find() {
    tools_->Find();
}

void MessageReader::copySelection() {
    QWidget* focused = window()->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->copy();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        text->copy();
}

void MessageReader::selectAllText() {
    QWidget* focused = window()->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        text->selectAll();
}

void MessageReader::addToContacts(const QString& name) {
    if (!services_.contacts)
        return;
    try {
        services_.contacts->addPersonFromMessage(name, services_.session.record().bbsName);
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(
            QStringLiteral("Osoitteistoa %1 ei voitu käsitellä").arg(error.path()), error);
        return;
    }
    emit contactAdded();
}

bool MessageReader::markRead() {
    if (!message_ || message_->read || message_->folder != store::folder::Incoming)
        return true;
    try {
        session::MessageCommands(services_.session.database()).markRead({message_->index});
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu merkitä luetuksi"), error);
        return false;
    }
    message_->read = true;
    emit messageRead(message_->index);
    return true;
}

bool MessageReader::pageDown() {
    QScrollBar* bar = panel_->txtBody()->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        return false;
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    return true;
}

QString MessageReader::bbsName() {
    try {
        return services_.session.record().bbsName;
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return QString();
    }
}

} // namespace rilo::ui
