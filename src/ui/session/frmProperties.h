#pragma once

#include "session/SessionProperties.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

// The session properties dialog "Ominaisuudet: istunto": facts about the open session on the
// pages "Yleiset" and "Lisätietoja", and the reply format, the area selection (OMEN only) and
// the e-mail area, which "OK" stores through session::SessionProperties. "Peruuta" stores
// nothing.
class frmProperties : public QDialog {
    Q_OBJECT

public:
    frmProperties(session::OpenSession& session, store::SettingsStore& settings,
                  store::Dialogs& dialogs, QWidget* parent = nullptr);

private:
    QWidget* createGeneralPage();
    QWidget* createDetailsPage();
    QWidget* createAreasPage();
    void fill(const session::SessionProperties::Facts& facts);
    void formatClicked(int option);
    void store();

    session::SessionProperties properties_;
    store::Dialogs& dialogs_;
    store::SessionRecord record_;
    QLineEdit* txtSessionName_ = nullptr;
    QLineEdit* txtType_ = nullptr;
    QLineEdit* txtLocation_ = nullptr;
    QLineEdit* txtSize_ = nullptr;
    std::array<QLabel*, 2> lblMessages_{};
    std::array<QLabel*, 2> lblAreas_{};
    QLineEdit* txtCreated_ = nullptr;
    QLineEdit* txtModified_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtSysop_ = nullptr;
    QLineEdit* txtBBSid_ = nullptr;
    QCheckBox* chkPCBoard_ = nullptr;
    QButtonGroup* optFormat_ = nullptr;
    QButtonGroup* optCharset_ = nullptr;
    QListWidget* lstAreas_ = nullptr;
    QComboBox* comEmailArea_ = nullptr;
};

} // namespace rilo::ui
