#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTreeView;

namespace rilo::store {
class Clock;
class Dialogs;
} // namespace rilo::store

namespace rilo::session {
class MessageSearch;
class OpenSession;
struct SearchCriteria;
} // namespace rilo::session

namespace rilo::ui {

class FoundMessagesModel;

// The search window "Etsi viesti": criteria on four pages (keyword, area, date, header fields),
// the buttons "&Etsi", "&Pysäytä", "&Uusi haku" and "Sulje", and the list of the incoming
// messages found. The search itself is session::MessageSearch, run from the event loop so the
// window keeps answering; its hits join the list as they are found. A double-click on a hit
// asks for it to be shown in the viewer.
class frmFindMsg : public QDialog {
    Q_OBJECT

public:
    frmFindMsg(session::OpenSession& session, store::Dialogs& dialogs, const store::Clock& clock,
               QWidget* parent = nullptr);
    ~frmFindMsg() override;

    bool isSearching() const;
    FoundMessagesModel* results() const { return model_; }
    // The texts the listed hits were found by in their bodies (the keyword), for marking them
    // in the shown message; empty when the search named none.
    const QStringList& foundWords() const { return foundWords_; }

signals:
    void showMessageRequested(qint64 index);

protected:
    // Closing stops a running search first; nothing is left running.
    void closeEvent(QCloseEvent* event) override;
    // Escape: "&Pysäytä" while searching, "Sulje" otherwise.
    void reject() override;

private:
    void createWidgets();
    void newSearch();
    void find();
    void dateOptionClicked(int option);
    // The criteria in the boxes; none (after telling the user) when a date box holds no date.
    std::optional<session::SearchCriteria> readCriteria();
    void setSearching(bool searching);
    void searchFinished();
    void showCount();

    session::OpenSession& session_;
    std::unique_ptr<store::Dialogs> dialogs_;
    const store::Clock& clock_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* txtKeyword_ = nullptr;
    QListWidget* lstAreas_ = nullptr;
    std::array<QRadioButton*, 4> optDate_{};
    // Index 0 stays empty: option 0 has no date box.
    std::array<QLineEdit*, 4> txtDate_{};
    std::array<QLineEdit*, 3> txtFind_{};
    QPushButton* cmdFind_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QTreeView* lvwMessages_ = nullptr;
    FoundMessagesModel* model_ = nullptr;
    QStatusBar* status_ = nullptr;
    std::unique_ptr<session::MessageSearch> search_;
    QStringList foundWords_;
};

} // namespace rilo::ui
