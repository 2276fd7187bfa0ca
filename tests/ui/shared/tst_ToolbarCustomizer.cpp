#include "TestEnvironment.h"

#include "store/AppFolders.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/shared/ToolbarCustomizer.h"
#include "ui/shared/ToolbarLayout.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using ui::ToolbarLayout;

namespace {

QStringList listKeys(const QListWidget* list) {
    QStringList keys;
    for (int row = 0; row < list->count(); ++row)
        keys += list->item(row)->data(Qt::UserRole).toString();
    return keys;
}

// A double click as a user makes it: the press that selects the item comes first.
void doubleClick(QListWidget* list) {
    const QPoint point = list->visualItemRect(list->currentItem()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

class tst_ToolbarCustomizer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveRestoreRoundTrip_data();
    void saveRestoreRoundTrip();
    void restore_data();
    void restore();
    void dialogEditsThroughItsWidgets();
    void customizeAppliesAndSaves();

private:
    // A toolbar built the way a window builds it: its default arrangement.
    std::unique_ptr<QToolBar> defaultToolbar() const;
    void press(QWidget* dialog, const QString& button) const;
    void pick(QListWidget* list, const QString& key) const;

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    QObject owner_;
    QList<ui::ToolbarButton> buttons_;
    const QStringList defaults_{u"new"_s, u"open"_s, u"|"_s, u"reply"_s};
};

void tst_ToolbarCustomizer::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(store::AppFolders().settingsFile());
    buttons_.clear();
    const QList<std::pair<QString, QString>> commands{
        {u"new"_s, u"Tiedosto - Uusi istunto"_s},
        {u"open"_s, u"Tiedosto - Avaa istunto"_s},
        {u"save"_s, u"Tiedosto - Tallenna vastauspaketti"_s},
        {u"reply"_s, u"Viesti - Vastaa"_s},
        {u"reply all"_s, u"Viesti - Vastaa kaikille"_s}};
    for (const auto& [key, description] : commands)
        buttons_.append({key, description, new QAction(description, &owner_)});
}

void tst_ToolbarCustomizer::cleanup() {
    qDeleteAll(owner_.children());
    settings_.reset();
    env_.reset();
}

std::unique_ptr<QToolBar> tst_ToolbarCustomizer::defaultToolbar() const {
    auto toolbar = std::make_unique<QToolBar>();
    ToolbarLayout::apply(toolbar.get(), buttons_, defaults_);
    return toolbar;
}

void tst_ToolbarCustomizer::press(QWidget* dialog, const QString& button) const {
    auto* widget = dialog->findChild<QPushButton*>(button);
    QVERIFY2(widget, qPrintable(button));
    QVERIFY2(widget->isEnabled(), qPrintable(button));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void tst_ToolbarCustomizer::pick(QListWidget* list, const QString& key) const {
    const int row = int(listKeys(list).indexOf(key));
    QVERIFY2(row >= 0, qPrintable(key));
    list->setCurrentRow(row);
}

void tst_ToolbarCustomizer::saveRestoreRoundTrip_data() {
    QTest::addColumn<QStringList>("arrangement");
    QTest::addColumn<QString>("stored");

    QTest::newRow("reordered with separator")
        << QStringList{u"reply all"_s, u"|"_s, u"new"_s, u"save"_s} << u"reply all;|;new;save"_s;
    QTest::newRow("two separators")
        << QStringList{u"open"_s, u"|"_s, u"|"_s, u"reply"_s} << u"open;|;|;reply"_s;
    QTest::newRow("empty toolbar") << QStringList{} << QString();
}

void tst_ToolbarCustomizer::saveRestoreRoundTrip() {
    QFETCH(QStringList, arrangement);
    QFETCH(QString, stored);

    {
        auto toolbar = defaultToolbar();
        ToolbarLayout::apply(toolbar.get(), buttons_, arrangement);
        ToolbarLayout::save(toolbar.get(), buttons_, *settings_, store::settings::MainToolbar);
    }
    QCOMPARE(settings_->get(store::settings::section::CustomSettings, store::settings::MainToolbar,
                            u"(puuttuu)"_s),
             stored);

    // A later run reads the file again.
    settings_ = std::make_unique<store::SettingsStore>(store::AppFolders().settingsFile());
    auto toolbar = defaultToolbar();
    ToolbarLayout::restore(toolbar.get(), buttons_, *settings_, store::settings::MainToolbar);
    QCOMPARE(ToolbarLayout::keys(toolbar.get(), buttons_), arrangement);

    // The buttons are the menu's actions, so they follow its enabled state.
    for (const ui::ToolbarButton& button : std::as_const(buttons_)) {
        if (!arrangement.contains(button.key))
            continue;
        button.action->setEnabled(false);
        QVERIFY(!toolbar->widgetForAction(button.action)->isEnabled());
    }
}

void tst_ToolbarCustomizer::restore_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing saved") << QString() << defaults_;
    QTest::newRow("unknown and repeated keys")
        << u"save;poistunut;save;reply all"_s << QStringList{u"save"_s, u"reply all"_s};
}

void tst_ToolbarCustomizer::restore() {
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    if (!stored.isEmpty())
        settings_->save(store::settings::section::CustomSettings, store::settings::EditorToolbar,
                        stored);

    auto toolbar = defaultToolbar();
    ToolbarLayout::restore(toolbar.get(), buttons_, *settings_, store::settings::EditorToolbar);
    QCOMPARE(ToolbarLayout::keys(toolbar.get(), buttons_), expected);
}

void tst_ToolbarCustomizer::dialogEditsThroughItsWidgets() {
    ui::ToolbarCustomizer dialog(buttons_, {u"new"_s, u"open"_s}, defaults_);
    dialog.show();
    auto* available = dialog.findChild<QListWidget*>(u"lstAvailable"_s);
    auto* current = dialog.findChild<QListWidget*>(u"lstCurrent"_s);
    QVERIFY(available && current);
    QCOMPARE(listKeys(available), (QStringList{u"|"_s, u"save"_s, u"reply"_s, u"reply all"_s}));
    QCOMPARE(available->item(0)->text(), u"Erotin"_s);
    QCOMPARE(current->item(1)->text(), u"Tiedosto - Avaa istunto"_s);

    // Added buttons go behind the selected one; the separator stays available.
    pick(current, u"new"_s);
    pick(available, u"reply"_s);
    press(&dialog, u"cmdAdd"_s);
    pick(available, u"|"_s);
    press(&dialog, u"cmdAdd"_s);
    QCOMPARE(dialog.keys(), (QStringList{u"new"_s, u"reply"_s, u"|"_s, u"open"_s}));
    QCOMPARE(listKeys(available), (QStringList{u"|"_s, u"save"_s, u"reply all"_s}));

    pick(current, u"open"_s);
    press(&dialog, u"cmdUp"_s);
    press(&dialog, u"cmdUp"_s);
    QCOMPARE(dialog.keys(), (QStringList{u"new"_s, u"open"_s, u"reply"_s, u"|"_s}));
    press(&dialog, u"cmdDown"_s);
    QCOMPARE(dialog.keys(), (QStringList{u"new"_s, u"reply"_s, u"open"_s, u"|"_s}));
    pick(current, u"new"_s);
    QVERIFY(!dialog.findChild<QPushButton*>(u"cmdUp"_s)->isEnabled());

    // A removed button returns to its place among the left-out ones.
    pick(current, u"reply"_s);
    press(&dialog, u"cmdRemove"_s);
    pick(current, u"|"_s);
    press(&dialog, u"cmdRemove"_s);
    QCOMPARE(dialog.keys(), (QStringList{u"new"_s, u"open"_s}));
    QCOMPARE(listKeys(available), (QStringList{u"|"_s, u"save"_s, u"reply"_s, u"reply all"_s}));

    // Double clicks add and remove as the buttons do.
    pick(available, u"reply all"_s);
    doubleClick(available);
    QCOMPARE(dialog.keys(), (QStringList{u"new"_s, u"open"_s, u"reply all"_s}));
    pick(current, u"new"_s);
    doubleClick(current);
    QCOMPARE(dialog.keys(), (QStringList{u"open"_s, u"reply all"_s}));

    press(&dialog, u"cmdReset"_s);
    QCOMPARE(dialog.keys(), defaults_);
    QCOMPARE(listKeys(available), (QStringList{u"|"_s, u"save"_s, u"reply all"_s}));
}

void tst_ToolbarCustomizer::customizeAppliesAndSaves() {
    auto toolbar = defaultToolbar();
    QTimer::singleShot(0, this, [this] {
        auto* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* current = dialog->findChild<QListWidget*>(u"lstCurrent"_s);
        pick(current, u"open"_s);
        press(dialog, u"cmdRemove"_s);
        press(dialog, u"cmdOK"_s);
    });
    QVERIFY(ui::ToolbarCustomizer::customize(toolbar.get(), buttons_, defaults_, *settings_,
                                             store::settings::ViewerToolbar, nullptr));
    const QStringList expected{u"new"_s, u"|"_s, u"reply"_s};
    QCOMPARE(ToolbarLayout::keys(toolbar.get(), buttons_), expected);
    QCOMPARE(settings_->get(store::settings::section::CustomSettings,
                            store::settings::ViewerToolbar, QString()),
             u"new;|;reply"_s);

    QTimer::singleShot(0, this, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QVERIFY(!ui::ToolbarCustomizer::customize(toolbar.get(), buttons_, defaults_, *settings_,
                                              store::settings::ViewerToolbar, nullptr));
    QCOMPARE(ToolbarLayout::keys(toolbar.get(), buttons_), expected);
}

QTEST_MAIN(tst_ToolbarCustomizer)
#include "tst_ToolbarCustomizer.moc"
