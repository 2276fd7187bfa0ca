#include "QtDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

QMessageBox::Icon boxIcon(store::Dialogs::Icon icon) {
    switch (icon) {
    case store::Dialogs::Icon::Information:
        return QMessageBox::Information;
    case store::Dialogs::Icon::Exclamation:
        return QMessageBox::Warning;
    case store::Dialogs::Icon::Stop:
        return QMessageBox::Critical;
    case store::Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> chosen(const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

QtDialogs::QtDialogs(QWidget* parent)
    : parent_(parent) {}

QWidget* QtDialogs::owner() const {
    QWidget* asking = qobject_cast<QWidget*>(askingWindow());
    return asking ? asking : parent_;
}

void QtDialogs::message(const QString& text, Icon icon) {
    detailedMessage(text, QString(), icon);
}

void QtDialogs::detailedMessage(const QString& text, const QString& details, Icon icon) {
    QMessageBox box(boxIcon(icon), QStringLiteral("rilo"), text, QMessageBox::Ok, owner());
    // The box's own button then reads "Näytä lisätiedot..." when the Finnish Qt texts are
    // loaded.
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

store::Dialogs::Answer QtDialogs::ask(const QString& text, Icon icon, bool withCancel) {
    return askWithDefault(text, icon, withCancel, Answer::Yes);
}

store::Dialogs::Answer QtDialogs::askWithDefault(const QString& text, Icon icon, bool withCancel,
                                                 Answer preferred) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(boxIcon(icon), QStringLiteral("rilo"), text, buttons, owner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Kyllä"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Ei"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Peruuta"));
    switch (preferred) {
    case Answer::Yes:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Answer::No:
        box.setDefaultButton(QMessageBox::No);
        break;
    case Answer::Cancel:
        if (withCancel)
            box.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::saveFileName(const FileRequest& request) {
    QFileDialog::Options options;
    if (!request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    const QString start = request.proposed.isEmpty() ? request.folder : request.proposed;
    return chosen(QFileDialog::getSaveFileName(owner(), request.title, start, request.filter,
                                               request.selectedFilter, options));
}

std::optional<QString> QtDialogs::openFileName(const FileRequest& request) {
    const QString start = request.proposed.isEmpty() ? request.folder : request.proposed;
    return chosen(QFileDialog::getOpenFileName(owner(), request.title, start, request.filter,
                                               request.selectedFilter));
}

std::optional<QString> QtDialogs::folderName(const QString& title, const QString& start) {
    return chosen(QFileDialog::getExistingDirectory(owner(), title, start));
}

std::optional<store::Dialogs::PasswordAnswer> QtDialogs::askPassword(const QString& text,
                                                                     bool remember) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("frmPassword"));
    dialog.setWindowTitle(QStringLiteral("Salasana"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(text, &dialog));
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    auto* keep = new QCheckBox(QStringLiteral("Muista salasana"), &dialog);
    keep->setObjectName(QStringLiteral("chkRemember"));
    keep->setChecked(remember);
    layout->addWidget(keep);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Peruuta"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PasswordAnswer answer{password->text(), keep->isChecked()};
    // The widget's copy goes with the dialog; the caller holds the only one left.
    password->clear();
    return answer;
}

} // namespace rilo::ui
