#include "ui/editor/frmEditor.h"

#include "compose/EditorSetup.h"
#include "compose/FileAttacher.h"
#include "compose/MailingLists.h"
#include "compose/MessageFiler.h"
#include "compose/NameCheck.h"
#include "compose/Outbox.h"
#include "compose/Rot13.h"
#include "compose/SendCheck.h"
#include "compose/UnsentCharacters.h"
#include "session/AreaLabels.h"
#include "session/OpenSession.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"
#include "ui/contacts/frmContacts.h"
#include "ui/editor/AttachmentBar.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/EditorSpelling.h"
#include "ui/editor/EditorTools.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/SettingToggle.h"
#include "ui/shared/ToolbarCustomizer.h"
#include "ui/shared/ToolbarLayout.h"
#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {

namespace settings = store::settings;
using compose::PrivateRule;
using compose::SendCheck;
using Icon = store::Dialogs::Icon;
using Answer = store::Dialogs::Answer;

namespace {

const QString kNoUndo = QStringLiteral("Ei voi kumota");
const QString kUndoTyping = QStringLiteral("Kumoa kirjoitus");
const QString kUndoCut = QStringLiteral("Kumoa Leikkaa");
const QString kUndoPaste = QStringLiteral("Kumoa Liitä");

// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

QWidget* filledBox(QWidget* parent, const char* name, const QColor& colour) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    return box;
}

} // namespace

frmEditor::frmEditor(EditorServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("frmEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The editor's questions and choosers appear over it, not over the main window.
    dialogs_ = services_.dialogs.ownedBy(this);
    setWindowTitle(QStringLiteral("Uusi viesti"));
    actions_ = std::make_unique<EditorActions>(this);
    createWidgets();
    tools_ = std::make_unique<EditorTools>(
        EditorTools::Services{services_.settings, *dialogs_,
                              services_.processRunner ? *services_.processRunner : ownRunner_,
                              QCoreApplication::applicationDirPath()},
        txtBody_, undo_, this);
    spelling_ = new EditorSpelling(services_.speller, *dialogs_,
                                   services_.settings.get(settings::QuoteHeaderText),
                                   services_.settings.getFlag(settings::SpellCheck), txtBody_);
    connectCommands();
    // Quoted text and 80-column art line up in the fixed-width font.
    addFixedFontItem(actions_->mnuView, txtBody_, services_.settings);

    ui::restorePlacement(*this, settings::Window::Editor, services_.settings, toolbar_,
                         actions_->mnuViewToolbar, actions_->mnuViewStatusbar,
                         messageWindowFirstSize(availableScreenArea(*this), *txtBody_));
    ToolbarLayout::restore(toolbar_, actions_->toolbarButtons(), services_.settings,
                           settings::EditorToolbar);
    fillLists();
    undo_.reset(QString());
    changed_ = false;
    closeCheck_.start(outgoingMessage(), QString());
}

frmEditor::~frmEditor() = default;

void frmEditor::createWidgets() {
    toolbar_ = addToolBar(QStringLiteral("Työkalurivi"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : actions_->toolbarEntries())
        toolbar_->addAction(entry.action);
    defaultToolbar_ = ToolbarLayout::keys(toolbar_, actions_->toolbarButtons());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    setMinimumSize(toPixels(6000, this), toPixels(4000, this));

    auto* pic100 = new QWidget(this);
    pic100->setObjectName(QStringLiteral("pic100"));
    auto* column = new QVBoxLayout(pic100);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(pic100);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    QWidget* pic101 = filledBox(header, "pic101", QColor(0, 0, 128));
    pic101->setFixedWidth(toPixels(1515, this));
    QWidget* pic102 = filledBox(header, "pic102", Qt::white);
    headerRow->addWidget(pic101);
    headerRow->addWidget(pic102, 1);

    comFrom_ = new QComboBox(pic102);
    comFrom_->setObjectName(QStringLiteral("comFrom"));
    comFrom_->setEditable(true);
    comFrom_->setInsertPolicy(QComboBox::NoInsert);
    comTo_ = new QComboBox(pic102);
    comTo_->setObjectName(QStringLiteral("comTo"));
    comTo_->setEditable(true);
    comTo_->setInsertPolicy(QComboBox::NoInsert);
    comArea_ = new QComboBox(pic102);
    comArea_->setObjectName(QStringLiteral("comArea"));
    txtSubj_ = new QLineEdit(pic102);
    txtSubj_->setObjectName(QStringLiteral("txtSubj"));
    txtRef_ = new QLineEdit(pic102);
    txtRef_->setObjectName(QStringLiteral("txtRef"));
    txtRef_->hide();
    txtIndex_ = new QLineEdit(pic102);
    txtIndex_->setObjectName(QStringLiteral("txtIndex"));
    txtIndex_->hide();

    // Every header row is as high as the tallest field, so the labels on the blue strip stand
    // level with their fields.
    const int rowHeight = std::max({comFrom_->sizeHint().height(), comArea_->sizeHint().height(),
                                    txtSubj_->sizeHint().height()});
    auto* labels = new QVBoxLayout(pic101);
    auto* fields = new QGridLayout(pic102);
    const int margin = toPixels(60, this);
    labels->setContentsMargins(margin, margin, margin, margin);
    fields->setContentsMargins(margin, margin, margin, margin);
    labels->setSpacing(margin);
    fields->setVerticalSpacing(margin);
    const QString captions[4] = {QStringLiteral("Lähettäjä"), QStringLiteral("Vastaanottaja"),
                                 QStringLiteral("Alue"), QStringLiteral("Aihe")};
    for (const QString& caption : captions) {
        auto* label = new QLabel(caption, pic101);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->setFixedHeight(rowHeight);
        labels->addWidget(label);
    }
    labels->addStretch(1);
    const int iconSize = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    auto picture = [&](QStyle::StandardPixmap pixmap) {
        auto* label = new QLabel(pic102);
        label->setPixmap(QApplication::style()->standardIcon(pixmap).pixmap(iconSize));
        return label;
    };
    QWidget* rows[4] = {comFrom_, comTo_, comArea_, txtSubj_};
    for (int row = 0; row < 4; ++row) {
        rows[row]->setFixedHeight(rowHeight);
        fields->addWidget(rows[row], row, 1);
    }
    fields->addWidget(picture(QStyle::SP_DirHomeIcon), 1, 0);
    fields->addWidget(picture(QStyle::SP_DirIcon), 2, 0);
    fields->setColumnMinimumWidth(0, iconSize);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(4, 1);

    txtBody_ = new QPlainTextEdit(pic100);
    txtBody_->setObjectName(QStringLiteral("txtBody"));
    txtBody_->setFrameShape(QFrame::NoFrame);
    txtBody_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The window keeps its own one level of undo for the body.
    txtBody_->setUndoRedoEnabled(false);
    QFont bodyFont(QStringLiteral("Arial"));
    bodyFont.setPointSizeF(9.75);
    txtBody_->setFont(bodyFont);
    QPalette bodyPalette = txtBody_->palette();
    bodyPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         bodyPalette.color(QPalette::Active, QPalette::Highlight));
    bodyPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         bodyPalette.color(QPalette::Active, QPalette::HighlightedText));
    txtBody_->setPalette(bodyPalette);

    attachmentBar_ = new AttachmentBar(pic100);
    connect(attachmentBar_, &AttachmentBar::removeRequested, this, &frmEditor::removeAttachment);

    column->addWidget(header);
    column->addWidget(attachmentBar_);
    column->addWidget(txtBody_, 1);
    setCentralWidget(pic100);

    // The window's commands take their shortcuts before the text boxes do.
    for (QObject* box :
         {static_cast<QObject*>(txtBody_), static_cast<QObject*>(txtSubj_),
          static_cast<QObject*>(comFrom_->lineEdit()), static_cast<QObject*>(comTo_->lineEdit())})
        box->installEventFilter(this);
}

void frmEditor::connectCommands() {
    EditorActions& a = *actions_;
    connect(a.mnuFileSend, &QAction::triggered, this, [this] {
        if (Send())
            close();
    });
    connect(a.mnuFileClose, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuEditUndo, &QAction::triggered, this, &frmEditor::undo);
    connect(a.mnuEditRedo, &QAction::triggered, this, &frmEditor::redo);
    connect(a.mnuEditCut, &QAction::triggered, this, &frmEditor::cut);
    connect(a.mnuEditCopy, &QAction::triggered, this, &frmEditor::copy);
    connect(a.mnuEditPaste, &QAction::triggered, this, &frmEditor::paste);
    connect(a.mnuEditSelectAll, &QAction::triggered, this, &frmEditor::selectAll);
    connect(a.mnuMsgNew, &QAction::triggered, this, [this] {
        if (!areas_.isEmpty())
            emit newMessageRequested(areas_.first().nbr, QString());
    });
    connect(a.mnuMsgForward, &QAction::triggered, this, [this] {
        emit forwardRequested(session_.user, comTo_->currentText(), txtSubj_->text(), body());
    });
    connect(a.mnuToolsRot13, &QAction::triggered, this, &frmEditor::toggleRot13);
    connect(a.mnuEditFind, &QAction::triggered, this, [this] { tools_->Find(); });
    connect(a.mnuEditReplace, &QAction::triggered, this, [this] { tools_->Replace(); });
    connect(a.mnuInsertTextFile, &QAction::triggered, this, [this] { tools_->InsertTextFile(); });
    connect(a.mnuInsertAttachment, &QAction::triggered, this, &frmEditor::attachFile);
    connect(a.mnuToolsCheckNames, &QAction::triggered, this, &frmEditor::checkNames);
    CommonWiring wiring{this, toolbar_, settings::Window::Editor, &services_.settings};
    wiring.customizeToolbar = [this] {
        ToolbarCustomizer::customize(toolbar_, actions_->toolbarButtons(), defaultToolbar_,
                                     services_.settings, settings::EditorToolbar, this);
    };
    wiring.showSettings = services_.showSettings;
    wiring.showAbout = services_.showAbout;
    wiring.showReadme = services_.showReadme;
    connectCommonItems({a.mnuViewToolbar, a.mnuViewStatusbar, a.mnuViewToolbarText,
                        a.mnuToolsCustomizeToolbar, a.mnuToolsSettings, a.mnuHelpReadme,
                        a.mnuHelpAbout},
                       wiring);
    connect(a.mnuToolsRecipients, &QAction::triggered, this, &frmEditor::pickRecipients);
    for (QAction* proof : {a.mnuToolsProof, a.tbrProof})
        connect(proof, &QAction::triggered, spelling_, &EditorSpelling::checkNext);
    a.mnuToolsSpellAsYouType->setEnabled(spelling_->available());
    a.mnuToolsSpellAsYouType->setChecked(spelling_->isActive());
    connect(a.mnuToolsSpellAsYouType, &QAction::toggled, spelling_, &EditorSpelling::setActive);
    txtBody_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtBody_, &QWidget::customContextMenuRequested, spelling_,
            &EditorSpelling::showContextMenu);

    connect(comArea_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            chooseArea(index);
    });
    connect(comTo_, &QComboBox::editTextChanged, this, [this] { changed_ = true; });
    connect(txtSubj_, &QLineEdit::textChanged, this, [this](const QString& subject) {
        setWindowTitle(subject + QStringLiteral(" - ") + session_.bbsName);
        if (subjectLimit_ > 0)
            txtSubj_->setMaxLength(std::max<int>(subjectLimit_, int(subject.size())));
        changed_ = true;
    });
    connect(txtBody_, &QPlainTextEdit::textChanged, this, &frmEditor::bodyChanged);
}

void frmEditor::fillLists() {
    session_ = services_.session.record();
    const QList<store::AreaRecord> allAreas = services_.session.areas();
    areas_ = compose::EditorSetup::writableAreas(allAreas);
    subjectLimit_ = compose::EditorSetup::subjectLimit(session_);

    comFrom_->addItems(
        compose::EditorSetup::senders(session_.user, services_.settings.get(settings::Aliases)));
    comFrom_->setCurrentIndex(0);

    {
        const QSignalBlocker block(comTo_);
        comTo_->addItems(compose::EditorSetup::recipients(services_.contacts, session_.bbsName));
        comTo_->setCurrentIndex(-1);
        comTo_->setEditText(QString());
    }

    {
        const QSignalBlocker block(comArea_);
        const session::AreaLabels labels(allAreas);
        for (const store::AreaRecord& area : areas_)
            comArea_->addItem(labels.label(area));
        comArea_->setCurrentIndex(-1);
    }

    if (subjectLimit_ > 0)
        txtSubj_->setMaxLength(subjectLimit_);
    actions_->mnuMsgNew->setEnabled(!areas_.isEmpty());
    actions_->mnuToolsCheckNames->setEnabled(services_.contacts != nullptr);
    actions_->mnuToolsRecipients->setEnabled(services_.contacts != nullptr);
}

void frmEditor::selectArea(std::optional<int> nbr) {
    if (!nbr)
        return;
    // By number: two areas may share a name.
    for (qsizetype i = 0; i < areas_.size(); ++i) {
        if (areas_.at(i).nbr == *nbr) {
            comArea_->setCurrentIndex(int(i));
            return;
        }
    }
}

void frmEditor::chooseArea(int index) {
    if (index < 0 || index >= areas_.size())
        return;
    changed_ = true;
    const compose::AreaRules rules = compose::EditorSetup::areaRules(areas_.at(index).status);
    comFrom_->setEnabled(rules.senderEnabled);
    if (!rules.senderEnabled && comFrom_->count() > 0) {
        comFrom_->setCurrentIndex(0);
        comFrom_->setEditText(comFrom_->itemText(0));
    }
    QAction* mark = actions_->mnuMsgPrivate;
    switch (rules.privateMark) {
    case PrivateRule::Free:
        mark->setEnabled(true);
        break;
    case PrivateRule::ForcedOn:
        mark->setChecked(true);
        mark->setEnabled(false);
        break;
    case PrivateRule::ForcedOff:
        mark->setChecked(false);
        mark->setEnabled(false);
        break;
    case PrivateRule::Unchanged:
        break;
    }
}

void frmEditor::setSubject(const QString& subject) {
    if (subjectLimit_ > 0)
        txtSubj_->setMaxLength(std::max<int>(subjectLimit_, int(subject.size())));
    txtSubj_->setText(subject);
}

void frmEditor::setBody(const QString& text) {
    settingBody_ = true;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtBody_->setPlainText(shown);
    settingBody_ = false;
    undo_.reset(txtBody_->toPlainText());
    refreshUndoState();
}

QString frmEditor::body() const {
    QString text = txtBody_->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void frmEditor::load(const compose::MessageDraft& draft) {
    comTo_->setEditText(draft.recipient);
    selectArea(draft.area);
    setSubject(draft.subject);
    setBody(draft.body);
    txtRef_->setText(draft.reference);
    changed_ = draft.changed;
    closeCheck_.start(outgoingMessage(), draft.body);
    show();
    comTo_->setFocus();
    selectEverybody();
}

void frmEditor::selectEverybody() {
    // The prefilled "(kaikki)" is replaced by what the user types, not extended by it.
    if (comTo_->currentText() == store::kEverybody)
        comTo_->lineEdit()->selectAll();
}

bool frmEditor::EditOutboxMessage(qint64 index) {
    compose::Outbox outbox(services_.session.database(), services_.settings, services_.clock,
                           services_.expander);
    const std::optional<compose::OutgoingMessage> message =
        compose::MessageFiler(outbox, *dialogs_).open(index);
    if (!message)
        return false;
    actions_->mnuFileSend->setText(QStringLiteral("&Tallenna muutokset"));
    comFrom_->setEditText(message->from);
    comTo_->setEditText(message->to);
    selectArea(message->area);
    setSubject(message->subject);
    setBody(message->body);
    txtRef_->setText(message->reference);
    txtIndex_->setText(QString::number(*message->index));
    changed_ = false;
    show();
    txtBody_->setFocus();
    if (message->receipt)
        actions_->mnuMsgReceipt->setChecked(true);
    if (message->privateMark)
        actions_->mnuMsgPrivate->setChecked(true);
    // The stored text is already encoded; only the mark is restored.
    if (message->rot13)
        actions_->mnuToolsRot13->setChecked(true);
    // Every line of a filed message is the user's.
    closeCheck_.start(outgoingMessage(), QString());
    return true;
}

compose::OutgoingMessage frmEditor::outgoingMessage() const {
    compose::OutgoingMessage message;
    message.from = comFrom_->currentText();
    message.to = comTo_->currentText();
    const int area = comArea_->currentIndex();
    if (area >= 0 && area < areas_.size())
        message.area = areas_.at(area).nbr;
    message.subject = txtSubj_->text();
    message.body = body();
    message.reference = txtRef_->text();
    bool ok = false;
    const qint64 index = txtIndex_->text().toLongLong(&ok);
    if (ok)
        message.index = index;
    message.receipt = actions_->mnuMsgReceipt->isChecked();
    message.privateMark = actions_->mnuMsgPrivate->isChecked();
    message.rot13 = actions_->mnuToolsRot13->isChecked();
    return message;
}

void frmEditor::focusField(int field) {
    switch (SendCheck::Field(field)) {
    case SendCheck::Field::From:
        comFrom_->setFocus();
        break;
    case SendCheck::Field::To:
        comTo_->setFocus();
        break;
    case SendCheck::Field::Area:
        comArea_->setFocus();
        break;
    case SendCheck::Field::Subject:
        txtSubj_->setFocus();
        break;
    case SendCheck::Field::Body:
        txtBody_->setFocus();
        break;
    case SendCheck::Field::None:
        break;
    }
}

bool frmEditor::Send() {
    compose::OutgoingMessage message = outgoingMessage();
    const QString expanded = expandedRecipients(message.to);
    if (expanded != message.to) {
        message.to = expanded;
        const QSignalBlocker block(comTo_);
        comTo_->setEditText(expanded);
    }
    // Once the message passes its checks the user is told, once for the message and again only
    // when other such characters come in, what the mail system will not get.
    if (compose::SendCheck::check(message).ok()) {
        const store::SessionRecord record = services_.session.record();
        const QString unsent = compose::UnsentCharacters::find(message, record, services_.settings);
        if (!unsent.isEmpty() && unsent != toldUnsent_) {
            if (dialogs_->ask(compose::UnsentCharacters::question(unsent, record.bbsName),
                              Icon::Exclamation, false) != Answer::Yes)
                return false;
            toldUnsent_ = unsent;
        }
    }
    compose::Outbox outbox(services_.session.database(), services_.settings, services_.clock,
                           services_.expander);
    compose::MessageFiler::Result filed;
    try {
        filed = compose::MessageFiler(outbox, *dialogs_).file(message);
    } catch (const store::DatabaseError& error) {
        dialogs_->databaseError(QStringLiteral("Viestiä ei voitu tallentaa"), error);
        return false;
    }
    if (!filed.filed) {
        focusField(int(filed.field));
        return false;
    }
    if (filed.newIndex)
        txtIndex_->setText(QString::number(*filed.newIndex));
    if (services_.refreshOutbox)
        services_.refreshOutbox();
    changed_ = false;
    return true;
}

void frmEditor::closeEvent(QCloseEvent* event) {
    if (closeGuard_.holdBack(event))
        return;
    // A message the user has not touched is neither asked about nor saved: a reply that is only
    // its quote would otherwise be one Enter away from the outbox.
    const compose::OutgoingMessage now = outgoingMessage();
    if (changed_ && !closeCheck_.untouched(now)) {
        const Answer answer = dialogs_->askWithDefault(
            QStringLiteral("Haluatko tallentaa tähän viestiin tehdyt muutokset?"),
            Icon::Exclamation, true, closeCheck_.preferredAnswer(now));
        if (answer == Answer::Cancel) {
            event->ignore();
            return;
        }
        // A failed check keeps the window, and the changed mark, so nothing typed is lost.
        if (answer == Answer::Yes && !Send()) {
            event->ignore();
            return;
        }
    }
    ui::savePlacement(*this, settings::Window::Editor, services_.settings);
    event->accept();
}

bool frmEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == comTo_->lineEdit()) {
        // After the event: a click that brought the focus places the caret afterwards.
        QTimer::singleShot(0, this, &frmEditor::selectEverybody);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (const QKeySequence::StandardKey command :
             {QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
              QKeySequence::SelectAll}) {
            if (key->matches(command)) {
                // Left unaccepted, the key goes to the window's own command.
                event->ignore();
                return true;
            }
        }
        for (const QKeySequence& redo : actions_->mnuEditRedo->shortcuts()) {
            if (key->keyCombination() == redo[0]) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmEditor::refreshUndoState() {
    QString caption = kNoUndo;
    switch (undo_.step()) {
    case BodyUndo::Step::None:
        break;
    case BodyUndo::Step::Typing:
    case BodyUndo::Step::Command:
        caption = kUndoTyping;
        break;
    case BodyUndo::Step::Cut:
        caption = kUndoCut;
        break;
    case BodyUndo::Step::Paste:
        caption = kUndoPaste;
        break;
    }
    actions_->mnuEditUndo->setEnabled(undo_.canUndo());
    actions_->mnuEditUndo->setText(caption);
    actions_->mnuEditRedo->setEnabled(undo_.canRedo());
}

void frmEditor::bodyChanged() {
    if (settingBody_)
        return;
    undo_.changed(txtBody_->toPlainText());
    refreshUndoState();
    refreshAttachments();
    changed_ = true;
}

void frmEditor::showUndoneText(const QString& text) {
    // The caret stays about where it was rather than jumping to the top.
    const int caret = txtBody_->textCursor().position();
    settingBody_ = true;
    txtBody_->setPlainText(text);
    settingBody_ = false;
    QTextCursor cursor = txtBody_->textCursor();
    cursor.setPosition(std::min<int>(caret, int(text.size())));
    txtBody_->setTextCursor(cursor);
    changed_ = true;
    refreshUndoState();
    refreshAttachments();
}

void frmEditor::undo() {
    if (undo_.canUndo())
        showUndoneText(undo_.undo());
}

void frmEditor::redo() {
    if (undo_.canRedo())
        showUndoneText(undo_.redo());
}

void frmEditor::cut() {
    QWidget* focused = focusWidget();
    if (focused == txtBody_) {
        if (!txtBody_->textCursor().hasSelection())
            return;
        undo_.beginStep(BodyUndo::Step::Cut);
        txtBody_->cut();
        undo_.endStep();
    } else if (focused == txtSubj_) {
        txtSubj_->cut();
    }
}

void frmEditor::copy() {
    QWidget* focused = focusWidget();
    if (focused == txtBody_)
        txtBody_->copy();
    else if (focused == txtSubj_)
        txtSubj_->copy();
}

void frmEditor::paste() {
    QWidget* focused = focusWidget();
    if (focused == txtBody_) {
        undo_.beginStep(BodyUndo::Step::Paste);
        txtBody_->paste();
        undo_.endStep();
    } else if (focused == txtSubj_) {
        txtSubj_->paste();
    }
}

void frmEditor::selectAll() {
    QWidget* focused = focusWidget();
    if (focused == txtBody_)
        txtBody_->selectAll();
    else if (focused == txtSubj_)
        txtSubj_->selectAll();
}

void frmEditor::toggleRot13() {
    const BusyPointer busy;
    // The check mark has flipped already (the item is checkable); the text follows it.
    undo_.beginStep(BodyUndo::Step::Command);
    txtBody_->setPlainText(compose::Rot13(txtBody_->toPlainText()));
    undo_.endStep();
}

void frmEditor::attachFile() {
    EditorTools::Attached attached;
    closeGuard_.run([&] { attached = tools_->AttachFile(); });
    if (attached.embedded) {
        attachments_.append(*attached.embedded);
        refreshAttachments();
    }
    const QStringList& parts = attached.parts;
    if (parts.isEmpty())
        return;
    // The parts of a split file become messages of their own; this one stays as it is.
    compose::Outbox outbox(services_.session.database(), services_.settings, services_.clock,
                           services_.expander);
    int filed = 0;
    try {
        filed = compose::FileAttacher::FileParts(outbox, outgoingMessage(), parts, *dialogs_);
    } catch (const store::DatabaseError& error) {
        dialogs_->databaseError(QStringLiteral("Viestiä ei voitu tallentaa"), error);
    }
    if (filed > 0 && services_.refreshOutbox)
        services_.refreshOutbox();
}

void frmEditor::refreshAttachments() {
    const QString text = txtBody_->toPlainText();
    QStringList captions;
    shownAttachments_.clear();
    // Checked on every change of the text: a message rarely holds more than one attachment.
    for (qsizetype i = 0; i < attachments_.size(); ++i) {
        if (text.contains(attachments_.at(i).block)) {
            captions.append(attachments_.at(i).caption());
            shownAttachments_.append(i);
        }
    }
    attachmentBar_->setCaptions(captions);
}

void frmEditor::removeAttachment(int shown) {
    if (shown < 0 || shown >= shownAttachments_.size())
        return;
    tools_->RemoveAttachment(attachments_.at(shownAttachments_.at(shown)));
    refreshAttachments();
}

void frmEditor::checkNames() {
    if (!services_.contacts)
        return;
    QStringList added;
    {
        const BusyPointer busy;
        compose::NameCheck check(*services_.contacts, *dialogs_);
        added = check.run(comTo_->currentText(), session_.bbsName);
    }
    if (added.isEmpty())
        return;
    emit contactAdded();
    // The new persons join the recipient list; the typed text stays as it is.
    const QSignalBlocker block(comTo_);
    const QString typed = comTo_->currentText();
    comTo_->clear();
    comTo_->addItems(compose::EditorSetup::recipients(services_.contacts, session_.bbsName));
    comTo_->setCurrentIndex(-1);
    comTo_->setEditText(typed);
}

void frmEditor::pickRecipients() {
    if (!services_.contacts)
        return;
    ContactsServices services{*services_.contacts, services_.session, services_.settings,
                              *dialogs_};
    services.showAbout = services_.showAbout;
    services.showReadme = services_.showReadme;
    frmContacts picker(std::move(services), frmContacts::Mode::Recipients, this);
    QStringList current;
    for (const QString& name : store::splitList(comTo_->currentText())) {
        if (!name.isEmpty() && name != store::kEverybody)
            current.append(name);
    }
    picker.setRecipients(current);
    if (services_.runRecipientPicker)
        services_.runRecipientPicker(picker);
    else
        picker.showModal();
    if (!picker.tag().isEmpty())
        return;
    const QStringList picked = picker.recipients();
    const QString text = picked.isEmpty() ? store::kEverybody
                                          : expandedRecipients(picked.join(QStringLiteral("; ")));
    comTo_->setEditText(text);
}

QString frmEditor::expandedRecipients(const QString& recipients) {
    if (!services_.contacts)
        return recipients;
    try {
        return compose::MailingLists(services_.contacts->listed(session_.bbsName))
            .expand(recipients);
    } catch (const store::DatabaseError&) {
        // Without the contacts book the text goes as typed.
        return recipients;
    }
}

} // namespace rilo::ui
