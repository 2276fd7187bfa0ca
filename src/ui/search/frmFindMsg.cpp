#include "frmFindMsg.h"

#include "FoundMessagesModel.h"
#include "ui/settings/SettingsControls.h"

#include "session/AreaLabels.h"
#include "session/MessageSearch.h"
#include "session/OpenSession.h"
#include "session/SearchCriteria.h"
#include "session/ShortDate.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/SessionCodes.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

using namespace Qt::StringLiterals;
using DateRule = session::SearchCriteria::DateRule;

const QString kCaption = u"Etsi viesti"_s;
const QString kAllAreas = u"Etsi kaikilta alueilta"_s;
const std::array<QString, 4> kDateOptions = {
    u"Kaikki viestit"_s, u"Vain viestit, jotka ovat vanhempia kuin"_s,
    u"Vain viestit, jotka ovat uudempia kuin"_s, u"Viestit, jotka on lähetetty"_s};
const std::array<QString, 3> kFindLabels = {u"Lähettäjä on:"_s, u"Vastaanottaja on:"_s,
                                            u"Aihe sisältää:"_s};

QWidget* page(const QString& text, QLayout* controls) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addLayout(controls);
    layout->addStretch();
    return widget;
}

} // namespace

frmFindMsg::frmFindMsg(session::OpenSession& session, store::Dialogs& dialogs,
                       const store::Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , session_(session)
    , dialogs_(dialogs.ownedBy(this))
    , clock_(clock) {
    setObjectName(u"frmFindMsg"_s);
    setWindowTitle(kCaption);
    setModal(false);
    createWidgets();

    // The area list is built once; "&Uusi haku" leaves it as it is.
    lstAreas_->addItem(kAllAreas);
    try {
        const QList<store::AreaRecord> areas = session_.areas();
        const session::AreaLabels labels(areas);
        QHash<int, QString> areaLabels;
        for (const store::AreaRecord& area : areas)
            areaLabels.insert(area.nbr, labels.label(area));
        model_->setAreaLabels(std::move(areaLabels));
        for (const store::AreaRecord& area : areas) {
            if (area.status & store::areastatus::Selected) {
                auto* line = new QListWidgetItem(labels.label(area), lstAreas_);
                line->setData(Qt::UserRole, area.nbr);
            }
        }
    } catch (const store::DatabaseError& error) {
        dialogs_->databaseError(u"Alueita ei voitu lukea"_s, error);
    }
    newSearch();
    txtKeyword_->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

frmFindMsg::~frmFindMsg() = default;

void frmFindMsg::createWidgets() {
    txtKeyword_ = new QLineEdit;
    txtKeyword_->setObjectName(u"txtKeyword"_s);
    auto* keywordLayout = new QVBoxLayout;
    keywordLayout->addWidget(txtKeyword_);

    lstAreas_ = new QListWidget;
    lstAreas_->setObjectName(u"lstAreas"_s);
    lstAreas_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* areaLayout = new QVBoxLayout;
    areaLayout->addWidget(lstAreas_);

    auto* dateLayout = new QGridLayout;
    auto* dateGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optDate_[i] = new QRadioButton(kDateOptions[i]);
        optDate_[i]->setObjectName(u"optDate(%1)"_s.arg(i));
        dateGroup->addButton(optDate_[i], i);
        dateLayout->addWidget(optDate_[i], i, 0);
        if (i > 0) {
            txtDate_[i] = new QLineEdit;
            txtDate_[i]->setObjectName(u"txtDate(%1)"_s.arg(i));
            txtDate_[i]->setMaxLength(10);
            txtDate_[i]->setFixedWidth(
                txtDate_[i]->fontMetrics().horizontalAdvance(u"00.00.00000"_s) + 12);
            dateLayout->addWidget(txtDate_[i], i, 1);
        }
    }
    connect(dateGroup, &QButtonGroup::idClicked, this, &frmFindMsg::dateOptionClicked);

    auto* findLayout = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        txtFind_[i] = new QLineEdit;
        txtFind_[i]->setObjectName(u"txtFind(%1)"_s.arg(i));
        findLayout->addWidget(new QLabel(kFindLabels[i]), i, 0);
        findLayout->addWidget(txtFind_[i], i, 1);
    }

    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"TabStrip1"_s);
    const std::array<std::pair<QWidget*, QString>, 4> pages{{
        {page(u"Etsi viestejä, jotka sisältävät seuraavat hakusanat."_s, keywordLayout),
         u"Hakusana"_s},
        {page(u"Rajaa etsintä alla valituille alueille."_s, areaLayout), u"Hakualue"_s},
        {page(u"Voit määrittää, mitkä viestit otetaan mukaan hakuun."_s, dateLayout), u"Päiväys"_s},
        {page(
             u"Etsi viestejä niiden otsikkotietojen perusteella: lähettäjän, vastaanottajan tai aiheen mukaan."_s,
             findLayout),
         u"Otsikkotiedot"_s},
    }};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(u"tabFindMsg(%1)"_s.arg(i));
        tabs_->addTab(pages[i].first, pages[i].second);
    }

    cmdFind_ = new QPushButton(u"&Etsi"_s);
    cmdFind_->setObjectName(u"cmdFind"_s);
    cmdStop_ = new QPushButton(u"&Pysäytä"_s);
    cmdStop_->setObjectName(u"cmdStop"_s);
    cmdNew_ = new QPushButton(u"&Uusi haku"_s);
    cmdNew_->setObjectName(u"cmdNew"_s);
    cmdClose_ = new QPushButton(u"Sulje"_s);
    cmdClose_->setObjectName(u"cmdClose"_s);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdFind_, cmdStop_, cmdNew_, cmdClose_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    cmdFind_->setDefault(true);
    cmdStop_->setEnabled(false);
    connect(cmdFind_, &QPushButton::clicked, this, &frmFindMsg::find);
    connect(cmdStop_, &QPushButton::clicked, this, [this] {
        if (search_)
            search_->requestStop();
    });
    connect(cmdNew_, &QPushButton::clicked, this, &frmFindMsg::newSearch);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    model_ = new FoundMessagesModel(this);
    lvwMessages_ = new QTreeView;
    lvwMessages_->setObjectName(u"lvwMessages"_s);
    lvwMessages_->setModel(model_);
    lvwMessages_->setRootIsDecorated(false);
    lvwMessages_->setUniformRowHeights(true);
    lvwMessages_->setItemsExpandable(false);
    lvwMessages_->setAllColumnsShowFocus(true);
    lvwMessages_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwMessages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwMessages_->header()->setStretchLastSection(false);
    lvwMessages_->header()->setSectionResizeMode(FoundMessagesModel::Subject, QHeaderView::Stretch);
    lvwMessages_->setMinimumSize(640, 200);
    connect(lvwMessages_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (const qint64 key = model_->key(index.row()))
            emit showMessageRequested(key);
    });

    status_ = new QStatusBar;
    status_->setObjectName(u"StatusBar"_s);
    status_->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(tabs_, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvwMessages_);
    layout->addWidget(status_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmFindMsg::isSearching() const {
    return search_ && search_->isRunning();
}

void frmFindMsg::newSearch() {
    setWindowTitle(kCaption);
    txtKeyword_->clear();
    for (QLineEdit* box : txtFind_)
        box->clear();
    model_->clear();
    foundWords_.clear();
    status_->clearMessage();
    lstAreas_->setCurrentRow(0);
    optDate_[0]->setChecked(true);
    dateOptionClicked(0);
    const QString today = session::shortDate(clock_.now().date());
    for (int i = 1; i < 4; ++i)
        txtDate_[i]->setText(today);
}

void frmFindMsg::dateOptionClicked(int option) {
    for (int i = 1; i < 4; ++i)
        settingscontrols::switchControl(txtDate_[i], i == option);
}

std::optional<session::SearchCriteria> frmFindMsg::readCriteria() {
    session::SearchCriteria criteria;
    criteria.keyword = txtKeyword_->text();
    if (lstAreas_->currentRow() > 0)
        criteria.area = lstAreas_->currentItem()->data(Qt::UserRole).toInt();
    const int option = int(std::find_if(optDate_.begin(), optDate_.end(),
                                        [](const QRadioButton* b) { return b->isChecked(); }) -
                           optDate_.begin());
    if (option > 0 && option < 4) {
        const std::optional<QDate> date = session::readShortDate(txtDate_[option]->text());
        if (!date) {
            dialogs_->message(u"Ruudun \"%1\" päiväys \"%2\" ei kelpaa. Kirjoita päiväys "
                              u"muodossa p.k.vvvv, esimerkiksi %3."_s.arg(
                                  kDateOptions[option], txtDate_[option]->text(),
                                  session::shortDate(clock_.now().date())),
                              store::Dialogs::Icon::Exclamation);
            tabs_->setCurrentIndex(2);
            txtDate_[option]->setFocus();
            txtDate_[option]->selectAll();
            return std::nullopt;
        }
        criteria.dateRule = DateRule(option);
        criteria.date = *date;
    }
    criteria.from = txtFind_[0]->text();
    criteria.to = txtFind_[1]->text();
    criteria.subject = txtFind_[2]->text();
    return criteria;
}

void frmFindMsg::find() {
    if (isSearching())
        return;
    const std::optional<session::SearchCriteria> criteria = readCriteria();
    if (!criteria)
        return;
    // A new search starts with a cleared stop request.
    search_ = std::make_unique<session::MessageSearch>(session_.database(), *criteria);
    connect(search_.get(), &session::MessageSearch::hitsFound, this,
            [this](const QList<session::SearchHit>& hits) {
                model_->append(hits);
                showCount();
            });
    connect(search_.get(), &session::MessageSearch::finished, this, &frmFindMsg::searchFinished);
    setSearching(true);
    setWindowTitle(kCaption + u": etsitään"_s);
    model_->clear();
    foundWords_.clear();
    if (!criteria->keyword.isEmpty())
        foundWords_.append(criteria->keyword);
    showCount();
    search_->start();
}

void frmFindMsg::setSearching(bool searching) {
    if (searching)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    tabs_->setEnabled(!searching);
    cmdFind_->setEnabled(!searching);
    cmdNew_->setEnabled(!searching);
    cmdClose_->setEnabled(!searching);
    cmdStop_->setEnabled(searching);
    cmdStop_->setDefault(searching);
    cmdFind_->setDefault(!searching);
    lvwMessages_->setEnabled(!searching);
}

void frmFindMsg::searchFinished() {
    const std::optional<store::DatabaseError> error =
        search_ ? search_->error() : std::optional<store::DatabaseError>();
    setWindowTitle(kCaption + u": valmis"_s);
    setSearching(false);
    if (search_)
        search_.release()->deleteLater();
    if (error)
        dialogs_->databaseError(u"Viestejä ei voitu etsiä"_s, *error);
}

void frmFindMsg::showCount() {
    const int count = model_->rowCount();
    status_->showMessage(count == 1 ? u"Löydettiin 1 viesti"_s
                                    : u"Löydettiin %1 viestiä"_s.arg(count));
}

void frmFindMsg::reject() {
    if (isSearching()) {
        search_->requestStop();
        return;
    }
    close();
}

void frmFindMsg::closeEvent(QCloseEvent* event) {
    if (isSearching()) {
        // Deleting the search ends it before its next slice.
        search_.reset();
        setWindowTitle(kCaption + u": valmis"_s);
        setSearching(false);
    }
    event->accept();
}

} // namespace rilo::ui
