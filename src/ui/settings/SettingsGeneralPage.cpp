#include "SettingsGeneralPage.h"

#include "EventHook.h"
#include "SettingsControls.h"

#include "session/SettingsTagFile.h"
#include "session/SettingsValues.h"
#include "store/Dialogs.h"

#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

constexpr int kTagLength = 80;

QLineEdit* lineEdit(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(const QString& caption, const char* name) {
    auto* result = new QPushButton(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

} // namespace

SettingsGeneralPage::SettingsGeneralPage(store::Dialogs& dialogs, QPushButton* okButton,
                                         QWidget* parent)
    : QWidget(parent)
    , dialogs_(dialogs)
    , okButton_(okButton) {
    name_ = lineEdit("txtName");
    aliases_ = new QPlainTextEdit;
    aliases_->setObjectName(QStringLiteral("txtAliases"));
    aliases_->setTabChangesFocus(true);
    aliases_->setFixedHeight(aliases_->fontMetrics().lineSpacing() * 3 + 12);
    sig_ = lineEdit("txtSig");
    email_ = lineEdit("txtEmail");
    settingscontrols::filterEmailKeys(email_);
    url_ = lineEdit("txtURL");

    auto* user = new QGroupBox(QStringLiteral("Käyttäjän tiedot"));
    user->setObjectName(QStringLiteral("fraUser"));
    auto* userForm = new QFormLayout(user);
    userForm->addRow(QStringLiteral("Nimi:"), name_);
    userForm->addRow(QStringLiteral("Aliakset:"), aliases_);
    userForm->addRow(QStringLiteral("Allekirjoitus:"), sig_);
    userForm->addRow(QStringLiteral("Sähköpostiosoite:"), email_);
    userForm->addRow(QStringLiteral("URL-osoite:"), url_);

    tag_ = lineEdit("txtTag");
    tag_->setMaxLength(kTagLength);
    tagAdd_ = button(QStringLiteral("Lisää"), "cmdTagAdd");
    tags_ = new QListWidget;
    tags_->setObjectName(QStringLiteral("lstTags"));
    auto* tagBrowse = button(QStringLiteral("Selaa..."), "cmdTagBrowse");
    tagDelete_ = button(QStringLiteral("Poista"), "cmdTagDelete");
    tagClear_ = button(QStringLiteral("Tyhjennä"), "cmdTagClear");
    tagAdd_->setEnabled(false);
    tagDelete_->setEnabled(false);
    tagClear_->setEnabled(false);

    auto* tagFrame = new QGroupBox(QStringLiteral("Tagit"));
    tagFrame->setObjectName(QStringLiteral("fraTags"));
    auto* tagGrid = new QGridLayout(tagFrame);
    tagGrid->addWidget(tag_, 0, 0);
    tagGrid->addWidget(tagAdd_, 0, 1);
    tagGrid->addWidget(tags_, 1, 0, 4, 1);
    tagGrid->addWidget(tagBrowse, 1, 1);
    tagGrid->addWidget(tagDelete_, 2, 1);
    tagGrid->addWidget(tagClear_, 3, 1);
    tagGrid->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(user);
    layout->addWidget(tagFrame);

    connect(tag_, &QLineEdit::textChanged, this,
            [this](const QString& text) { tagAdd_->setEnabled(!text.isEmpty()); });
    // While the tag box has the focus, Enter adds the line; elsewhere it presses "OK".
    new EventHook(tag_, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn)
            tagAdd_->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            okButton_->setDefault(true);
        return false;
    });
    connect(tagAdd_, &QPushButton::clicked, this, &SettingsGeneralPage::addTag);
    connect(tagDelete_, &QPushButton::clicked, this, &SettingsGeneralPage::deleteTag);
    connect(tagClear_, &QPushButton::clicked, this, &SettingsGeneralPage::clearTags);
    connect(tagBrowse, &QPushButton::clicked, this, &SettingsGeneralPage::readTagFile);
}

void SettingsGeneralPage::load(const session::SettingsValues& values) {
    name_->setText(values.name);
    sig_->setText(values.sig);
    aliases_->setPlainText(
        QString(values.aliases).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    email_->setText(values.email);
    url_->setText(values.url);
    tags_->clear();
    tags_->addItems(values.tags);
    updateTagButtons();
}

void SettingsGeneralPage::collect(session::SettingsValues& values) const {
    values.name = name_->text();
    values.aliases = aliases_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    values.sig = sig_->text();
    values.email = email_->text();
    values.url = url_->text();
    values.tags.clear();
    for (int row = 0; row < tags_->count(); ++row)
        values.tags += tags_->item(row)->text();
}

void SettingsGeneralPage::addTag() {
    if (tag_->text().isEmpty())
        return;
    tags_->addItem(tag_->text());
    tag_->clear();
    updateTagButtons();
}

void SettingsGeneralPage::deleteTag() {
    const int row = tags_->currentRow();
    if (row < 0)
        return;
    delete tags_->takeItem(row);
    updateTagButtons();
}

void SettingsGeneralPage::clearTags() {
    tags_->clear();
    updateTagButtons();
}

void SettingsGeneralPage::readTagFile() {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Avaa");
    request.filter = QStringLiteral("Tekstitiedostot (*.txt *.TXT);;Kaikki tiedostot (*)");
    request.folder = QDir::homePath();
    const std::optional<QString> path = dialogs_.openFileName(request);
    if (!path)
        return;
    const std::optional<QStringList> lines = session::readTagFile(*path);
    if (!lines) {
        dialogs_.message(QStringLiteral("Tiedostoa '") + QDir::toNativeSeparators(*path) +
                             QStringLiteral("' ei voitu lukea."),
                         store::Dialogs::Icon::Exclamation);
        return;
    }
    tags_->addItems(*lines);
    updateTagButtons();
}

void SettingsGeneralPage::updateTagButtons() {
    const bool any = tags_->count() > 0;
    tagDelete_->setEnabled(any);
    tagClear_->setEnabled(any);
}

} // namespace rilo::ui
