#pragma once

#include "SearchCriteria.h"
#include "SearchHit.h"

#include "store/SessionDatabase.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace rilo::session {

// Finds the incoming messages that meet a search's criteria, in key order (the order the store
// keeps them in). The messages are read a range of keys at a time, each range one short query
// with every value bound, so that a window can let the user work between the ranges and stop
// the search; nothing of the session is held between them.
class MessageSearch : public QObject {
    Q_OBJECT

public:
    MessageSearch(store::SessionDatabase& db, SearchCriteria criteria, QObject* parent = nullptr);
    ~MessageSearch() override;

    // Both ways of running begin by clearing the stop request.
    //
    // Searches to the end at once, handing every hit to onHit in order; a stop request made in
    // onHit ends the search after that hit (and is cleared). Throws store::DatabaseError.
    void run(const std::function<void(const SearchHit&)>& onHit);

    // Searches in slices of a few hundredths of a second run from the event loop: hitsFound
    // after each slice that found something, then finished once. A stop request is honoured
    // before the next slice: it is cleared and finished(true) follows. Deleting the search ends
    // it without a signal.
    void start();
    bool isRunning() const { return running_; }

    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    // The database's complaint when the last run ended on an error; nullopt otherwise.
    const std::optional<store::DatabaseError>& error() const { return error_; }

signals:
    void hitsFound(const QList<rilo::session::SearchHit>& hits);
    void finished(bool stopped);

private:
    // Prepares the query; false when the criteria can find nothing (an unknown area).
    bool prepare();
    // Searches the keys after searched_ up to searched_ + span, appending the hits; false once
    // every key has been searched.
    bool searchRange(qint64 span, QList<SearchHit>& hits);
    void runSlice();
    void finish(bool stopped);

    store::SessionDatabase& db_;
    SearchCriteria criteria_;
    std::unique_ptr<store::Statement> query_;
    // The values bound after the two key limits, in the order of their "?".
    std::vector<std::variant<int, QString>> values_;
    qint64 searched_ = 0;
    qint64 lastKey_ = 0;
    qint64 span_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
    std::optional<store::DatabaseError> error_;
};

} // namespace rilo::session
