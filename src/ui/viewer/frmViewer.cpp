#include "frmViewer.h"

#include "AnsiBody.h"
#include "SearchWordHighlighter.h"
#include "ViewerActions.h"
#include "ViewerPanel.h"
#include "ViewerTools.h"
#include "compose/Rot13.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "session/ViewerNavigator.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/SettingToggle.h"
#include "ui/shared/ToolbarCustomizer.h"
#include "ui/shared/ToolbarLayout.h"
#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace rilo::ui {

namespace settings = store::settings;
using settings::Placement;
using settings::Window;

namespace {

QString toStoredText(const QString& shown) {
    QString text = shown;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// A menu caption shows "&" only when it is doubled.
QString menuCaption(const QString& name) {
    QString caption = name;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

} // namespace

frmViewer::frmViewer(ViewerServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QStringLiteral("rilo"));
    // The viewer's questions and choosers appear over it, not over the main window.
    dialogs_ = services_.dialogs.ownedBy(this);
    actions_ = std::make_unique<ViewerActions>(this);
    createWidgets();
    ViewerTools::Services tools{
        services_.settings,
        *dialogs_,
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
    connectCommands();
    addReadingItems();
    // The smallest size the header and body still fit in.
    setMinimumSize(toPixels(6000, this), toPixels(4000, this));
    restorePlacement(*this, Window::Viewer, services_.settings, toolbar_, actions_->mnuViewToolbar,
                     actions_->mnuViewStatusbar,
                     messageWindowFirstSize(availableScreenArea(*this), *panel_->txtBody()));
    ToolbarLayout::restore(toolbar_, actions_->toolbarButtons(), services_.settings,
                           settings::ViewerToolbar);
}

frmViewer::~frmViewer() = default;

void frmViewer::createWidgets() {
    toolbar_ = addToolBar(QStringLiteral("Työkalurivi"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : actions_->toolbarEntries())
        toolbar_->addAction(entry.action);
    defaultToolbar_ = ToolbarLayout::keys(toolbar_, actions_->toolbarButtons());

    panel_ = new ViewerPanel(this);
    setCentralWidget(panel_);

    areaPanel_ = new QLabel(this);
    areaPanel_->setObjectName(QStringLiteral("area"));
    indexPanel_ = new QLabel(this);
    indexPanel_->setObjectName(QStringLiteral("index"));
    statusBar()->addWidget(areaPanel_, 1);
    statusBar()->addPermanentWidget(indexPanel_);
}

void frmViewer::addReadingItems() {
    QMenu* view = actions_->mnuView;
    QAction* before = actions_->mnuViewPrevious;
    // The items go above the navigation commands, after the bars.
    auto place = [view, before](QAction* item) {
        view->removeAction(item);
        view->insertAction(before, item);
    };
    mnuViewAnsi_ = addSettingToggle(view, "mnuViewAnsi", QStringLiteral("Näytä &ANSI-värit"),
                                    services_.settings, settings::ShowAnsiColours,
                                    [this](bool) { showBody(); });
    place(mnuViewAnsi_);
    place(addFixedFontItem(view, panel_->txtBody(), services_.settings));
    view->insertSeparator(before);
}

void frmViewer::highlightWords(const QStringList& words) {
    if (!highlighter_ && words.isEmpty())
        return;
    if (!highlighter_)
        highlighter_ = new SearchWordHighlighter(panel_->txtBody()->document());
    highlighter_->setWords(words);
}

void frmViewer::showBody() {
    if (!mnuViewAnsi_)
        return;
    showAnsiBody(panel_->txtBody(), storedBody_, mnuViewAnsi_->isChecked());
    panel_->txtOriginal()->clear();
    actions_->mnuToolsROT13->setChecked(false);
}

void frmViewer::connectCommands() {
    ViewerActions& a = *actions_;
    connect(a.mnuFileContacts, &QAction::triggered, this, [this] { emit contactsRequested(); });
    a.mnuFileContacts->setEnabled(services_.contacts != nullptr);
    for (int i = 0; i < 2; ++i)
        connect(a.mnuAdd[i], &QAction::triggered, this, [this, i] { addToContacts(i); });
    connect(a.mnuFileClose, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuEditCopy, &QAction::triggered, this, &frmViewer::copySelection);
    connect(a.mnuEditSelectAll, &QAction::triggered, this, &frmViewer::selectAllText);
    connect(a.mnuFileSaveAs, &QAction::triggered, this, [this] { tools_->SaveAs(bbsName()); });
    connect(a.toolbarSave, &QAction::triggered, this, [this] { tools_->SaveAs(bbsName()); });
    connect(a.mnuFilePrint, &QAction::triggered, this, [this] { tools_->Print(bbsName()); });
    connect(a.mnuFileSaveAttachments, &QAction::triggered, this,
            [this] { tools_->SaveAttachments(); });
    connect(a.mnuCopyAsTag, &QAction::triggered, this, [this] { tools_->CopyAsTag(); });
    connect(a.mnuEditFind, &QAction::triggered, this, [this] { tools_->Find(); });
    connect(a.mnuViewPrevious, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.previous(); }); });
    connect(a.mnuViewNext, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.next(); }); });
    connect(a.mnuViewChainPrevious, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.chainPrevious(); }); });
    connect(a.mnuViewChainNext, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.chainNext(); }); });
    connect(a.mnuMsgNew, &QAction::triggered, this, [this] {
        if (const auto m = currentMessage())
            emit newMessageRequested(m->area, QString());
    });
    connect(a.mnuMsgReply, &QAction::triggered, this, [this] { reply(false); });
    connect(a.mnuMsgReplyToAll, &QAction::triggered, this, [this] { reply(true); });
    connect(a.mnuMsgForward, &QAction::triggered, this, &frmViewer::forward);
    connect(a.mnuMsgDelete, &QAction::triggered, this, &frmViewer::deleteShown);
    connect(a.mnuMsgMove, &QAction::triggered, this, &frmViewer::moveShown);
    connect(a.mnuMsgPrivate, &QAction::triggered, this, &frmViewer::togglePrivateShown);
    connect(a.mnuToolsROT13, &QAction::triggered, this, &frmViewer::toggleRot13);
    CommonWiring wiring{this, toolbar_, Window::Viewer, &services_.settings};
    wiring.customizeToolbar = [this] {
        ToolbarCustomizer::customize(toolbar_, actions_->toolbarButtons(), defaultToolbar_,
                                     services_.settings, settings::ViewerToolbar, this);
    };
    wiring.showSettings = services_.showSettings;
    wiring.showAbout = services_.showAbout;
    wiring.showReadme = services_.showReadme;
    connectCommonItems({a.mnuViewToolbar, a.mnuViewStatusbar, a.mnuViewToolbarText,
                        a.mnuToolsCustomizeToolbar, a.mnuToolsSettings, a.mnuHelpReadme,
                        a.mnuHelpAbout},
                       wiring);
}

void frmViewer::closeEvent(QCloseEvent* event) {
    savePlacement(*this, Window::Viewer, services_.settings);
    event->accept();
}

void frmViewer::ShowMessage() {
    session::ShownMessage shown;
    try {
        shown = session::ViewerNavigator(services_.session).show();
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return;
    }
    ViewerActions& a = *actions_;
    a.mnuViewPrevious->setEnabled(shown.previous);
    a.mnuViewNext->setEnabled(shown.next);
    indexPanel_->setText(shown.position);
    a.mnuToolsROT13->setChecked(false);
    if (!shown.message) {
        clearMessage();
        return;
    }
    const store::MessageRecord& m = *shown.message;
    setWindowTitle(shown.caption);
    panel_->txtFrom()->setText(m.from);
    panel_->txtTo()->setText(m.to);
    panel_->txtDate()->setText(shown.date);
    panel_->txtSubj()->setText(m.subj);
    for (QLineEdit* field :
         {panel_->txtFrom(), panel_->txtTo(), panel_->txtDate(), panel_->txtSubj()})
        field->setCursorPosition(0);
    storedBody_ = m.body;
    showBody();

    const QString names[2] = {m.from, m.to};
    const bool addable[2] = {shown.addSender, shown.addRecipient};
    for (int i = 0; i < 2; ++i) {
        a.mnuAdd[i]->setText(menuCaption(names[i]));
        a.mnuAdd[i]->setData(names[i]);
        a.mnuAdd[i]->setEnabled(addable[i]);
    }
    a.mnuFileSaveAttachments->setEnabled(shown.saveAttachments);
    a.mnuViewChainPrevious->setEnabled(shown.chainPrevious);
    a.mnuViewChainNext->setEnabled(shown.chainNext);
    a.mnuMsgPrivate->setChecked(shown.privateMark);
    areaPanel_->setText(shown.areaName);
    a.mnuMsgDelete->setEnabled(shown.deleteMessage);
    a.mnuMsgMove->setEnabled(shown.move);
    a.mnuMsgPrivate->setEnabled(shown.togglePrivate);
    // Writing is always offered; the editor checks the area.
    for (QAction* action :
         {a.mnuMsgNew, a.mnuMsgReply, a.mnuMsgReplyToAll, a.mnuMsgForward, a.mnuFileSaveAs,
          a.mnuFilePrint, a.mnuCopyAsTag, a.mnuEditFind, a.toolbarSave})
        action->setEnabled(true);
    a.mnuFileAddToContact->setEnabled(services_.contacts != nullptr);

    if (!m.read && m.folder == store::folder::Incoming) {
        try {
            session::MessageCommands(services_.session.database()).markRead({m.index});
        } catch (const store::DatabaseError& error) {
            reportDatabaseError(error, QStringLiteral("Viestiä ei voitu merkitä luetuksi"));
            return;
        }
        emit messageRead(m.index);
    }
}

void frmViewer::clearMessage() {
    // Nothing to show (the set has no current record or the message is gone): empty fields and
    // no command that needs a message.
    ViewerActions& a = *actions_;
    setWindowTitle(QStringLiteral("rilo"));
    for (QLineEdit* field :
         {panel_->txtFrom(), panel_->txtTo(), panel_->txtDate(), panel_->txtSubj()})
        field->clear();
    storedBody_.clear();
    showBody();
    areaPanel_->clear();
    a.mnuMsgPrivate->setChecked(false);
    for (QAction* action :
         {a.mnuAdd[0], a.mnuAdd[1], a.mnuFileSaveAttachments, a.mnuViewChainPrevious,
          a.mnuViewChainNext, a.mnuMsgDelete, a.mnuMsgMove, a.mnuMsgPrivate, a.mnuMsgNew,
          a.mnuMsgReply, a.mnuMsgReplyToAll, a.mnuMsgForward, a.mnuFileSaveAs, a.mnuFilePrint,
          a.mnuCopyAsTag, a.mnuEditFind, a.toolbarSave})
        action->setEnabled(false);
    a.mnuFileAddToContact->setEnabled(false);
}

std::optional<store::MessageRecord> frmViewer::currentMessage() {
    try {
        store::NavigationSet& set = services_.session.navigation();
        if (!set.hasCurrent())
            return std::nullopt;
        return services_.session.database().message(set.current());
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return std::nullopt;
    }
}

QString frmViewer::shownBody() const {
    return toStoredText(panel_->txtBody()->toPlainText());
}

void frmViewer::step(const std::function<bool(session::ViewerNavigator&)>& move) {
    bool moved = false;
    try {
        session::ViewerNavigator navigator(services_.session);
        moved = move(navigator);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return;
    }
    // A chain search that finds nothing leaves the viewer as it is.
    if (moved)
        ShowMessage();
}

void frmViewer::reply(bool toAll) {
    const auto m = currentMessage();
    if (!m)
        return;
    emit replyRequested(m->subj, toAll ? store::kEverybody : m->from, m->to, shownBody(), m->area,
                        m->nbr);
}

void frmViewer::forward() {
    if (const auto m = currentMessage())
        emit forwardRequested(m->from, m->to, m->subj, shownBody());
}

void frmViewer::deleteShown() {
    const auto m = currentMessage();
    if (!m)
        return;
    try {
        if (session::MessageCommands(services_.session.database()).deleteMessage(m->index) ==
            session::MessageCommands::Deletion::HereOnly)
            emit deletedHereOnly();
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestiä ei voitu poistaa"));
    }
    ShowMessage();
    emit messageChanged();
}

void frmViewer::moveShown() {
    const auto m = currentMessage();
    if (!m || !services_.chooseMoveTarget)
        return;
    try {
        session::MessageCommands commands(services_.session.database());
        const QString tag = services_.chooseMoveTarget(this, services_.session.record().bbsName,
                                                       commands.areasByName());
        if (!tag.startsWith(QStringLiteral("area")))
            return;
        bool ok = false;
        const int target = tag.mid(4).toInt(&ok);
        if (!ok)
            return;
        commands.moveMessage(m->index, target);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestiä ei voitu siirtää"));
    }
    ShowMessage();
    emit messageChanged();
}

void frmViewer::togglePrivateShown() {
    const auto m = currentMessage();
    if (!m) {
        ShowMessage();
        return;
    }
    try {
        session::MessageCommands(services_.session.database()).togglePrivate(m->index);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestin yksityisyyttä ei voitu muuttaa"));
    }
    // Showing again also puts the check mark back where the stored state says.
    ShowMessage();
    emit messageChanged();
}

void frmViewer::toggleRot13(bool decode) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPlainTextEdit* body = panel_->txtBody();
    if (decode) {
        panel_->txtOriginal()->setPlainText(body->toPlainText());
        body->setPlainText(compose::Rot13(body->toPlainText()));
    } else {
        body->setPlainText(panel_->txtOriginal()->toPlainText());
    }
    QApplication::restoreOverrideCursor();
}

void frmViewer::copySelection() {
    QWidget* focused = focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->copy();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        text->copy();
}

void frmViewer::selectAllText() {
    QWidget* focused = focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        text->selectAll();
}

QString frmViewer::bbsName() {
    try {
        return services_.session.record().bbsName;
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return QString();
    }
}

void frmViewer::reportDatabaseError(const store::DatabaseError& error, const QString& failed) {
    dialogs_->databaseError(failed.isEmpty() ? QStringLiteral("Viestiä ei voitu lukea") : failed,
                            error);
}

void frmViewer::addToContacts(int which) {
    if (!services_.contacts)
        return;
    const QString name = actions_->mnuAdd[which]->data().toString();
    try {
        services_.contacts->addPersonFromMessage(name, services_.session.record().bbsName);
    } catch (const store::DatabaseError& error) {
        dialogs_->databaseError(
            QStringLiteral("Osoitteistoa %1 ei voitu käsitellä").arg(error.path()), error);
        return;
    }
    emit contactAdded();
}

} // namespace rilo::ui
