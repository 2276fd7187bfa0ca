#pragma once

#include "store/SessionRecords.h"

#include <QDialog>

class QTreeWidget;

namespace rilo::ui {

// "Viestin siirto": the user picks the area a message moves to. tag() is the chosen node's key
// ("BBS" for the root, "area" + number for an area) or "CANCEL".
class frmMoveMsg : public QDialog {
    Q_OBJECT

public:
    frmMoveMsg(const QString& bbsName, const QList<store::AreaRecord>& areasByName,
               QWidget* parent = nullptr);

    QString tag() const { return tag_; }
    // The area number of an "area" key; nullopt for the root and for CANCEL.
    static std::optional<int> targetArea(const QString& tag);

    void accept() override;
    void reject() override;

private:
    QTreeWidget* tree_ = nullptr;
    QString tag_ = QStringLiteral("CANCEL");
};

} // namespace rilo::ui
