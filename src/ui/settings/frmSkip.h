#pragma once

#include "import/FilterRule.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace rilo::ui {

// The junk-mail rule dialog "Viestisuodin: ominaisuudet": four boxes txtSkip(0) to txtSkip(3)
// for sender, recipient, subject text and message text. "OK" accepts, "Peruuta" rejects; the
// caller reads values() after an accepted exec().
class frmSkip : public QDialog {
    Q_OBJECT

public:
    explicit frmSkip(QWidget* parent = nullptr);

    void setValues(const importer::FilterValues& values);
    importer::FilterValues values() const;

private:
    std::array<QLineEdit*, 4> boxes_{};
};

} // namespace rilo::ui
