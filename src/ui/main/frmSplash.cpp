#include "frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    result->setPalette(palette);
    return result;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("rilo"));

    QLabel* appName = label(QStringLiteral("lblAppName"), QStringLiteral("rilo"), this);
    QFont big = appName->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    appName->setFont(big);
    QLabel* version =
        label(QStringLiteral("lblVersion"), versionText(QStringLiteral(RILO_VERSION)), this);
    QLabel* maker = label(QStringLiteral("lblManufacturer"), makerName(), this);
    QLabel* description =
        label(QStringLiteral("lblDescription"),
              QStringLiteral("Lukuohjelma BBS-postipaketeille (QWK ja OMEN)"), this);
    QLabel* copyright = label(QStringLiteral("lblCopyright"),
                              QStringLiteral("Tekijänoikeus \u00A9 ") + makerName(), this);
    QLabel* warning =
        label(QStringLiteral("lblWarning"),
              QStringLiteral("rilo on vapaa ohjelma: sitä saa käyttää, kopioida, muuttaa ja "
                             "jakaa GNU GPL -lisenssin version 3 tai myöhemmän ehdoin "
                             "(GPL-3.0-or-later). Se toimitetaan sellaisenaan, ilman "
                             "minkäänlaista takuuta. Lisenssin teksti on tiedostossa %1.")
                  .arg(QStringLiteral(RILO_LICENCE_FILE)),
              this);
    warning->setWordWrap(true);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(appName);
    layout->addWidget(version);
    layout->addSpacing(16);
    layout->addWidget(description);
    layout->addWidget(maker);
    layout->addStretch();
    layout->addWidget(copyright);
    layout->addWidget(warning);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    setFixedSize(440, 320);

    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::showAsSplash() {
    ok_->hide();
    setModal(false);
    show();
    repaint();
}

QString frmSplash::versionText(const QString& version) {
    const QStringList parts = version.split(u'.');
    auto part = [&](qsizetype i) {
        bool ok = false;
        const int value = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        return ok && value >= 0 ? value : 0;
    };
    // As the package names it: major, minor and patch.
    return QStringLiteral("Versio %1.%2.%3").arg(part(0)).arg(part(1)).arg(part(2));
}

QString frmSplash::makerName() {
    return QStringLiteral("rilo-kehittäjät");
}

void frmSplash::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x4a, 0x7a, 0xa8));
    painter.fillRect(rect(), background);
    QDialog::paintEvent(event);
}

} // namespace rilo::ui
