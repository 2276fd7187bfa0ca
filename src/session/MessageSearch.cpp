#include "MessageSearch.h"

#include "ListColumns.h"

#include "store/CaselessSearch.h"
#include "store/SessionCodes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;

// A slice gives the event loop back after this long, so the window keeps answering.
constexpr qint64 kSliceNanoseconds = 25'000'000;
// Ranges start small and grow while they stay quick: the first hits show at once, and a long
// search does not pay a query per handful of messages.
constexpr qint64 kFirstSpan = 256;
constexpr qint64 kLargestSpan = 1 << 16;
// run() has no window to answer to.
constexpr qint64 kRunSpan = 1 << 20;

QString startOfDay(const QDate& day) {
    return store::toDatabaseDate(QDateTime(day, QTime(0, 0), Qt::UTC));
}

} // namespace

MessageSearch::MessageSearch(store::SessionDatabase& db, SearchCriteria criteria, QObject* parent)
    : QObject(parent)
    , db_(db)
    , criteria_(std::move(criteria)) {}

MessageSearch::~MessageSearch() = default;

bool MessageSearch::prepare() {
    query_.reset();
    values_.clear();
    searched_ = 0;
    span_ = kFirstSpan;
    error_.reset();

    QString sql = uR"(SELECT %1 FROM "Messages" WHERE "Index" > ? AND "Index" <= ? )"
                  uR"(AND "Folder" = %2)"_s.arg(QStringView(kListColumns))
                      .arg(store::folder::Incoming);
    if (criteria_.area) {
        sql += uR"( AND "Area" = ?)"_s;
        values_.emplace_back(*criteria_.area);
    }
    using DateRule = SearchCriteria::DateRule;
    if (criteria_.dateRule != DateRule::Any && criteria_.date.isValid()) {
        // Stored dates are "yyyy-MM-dd HH:mm:ss" texts, which sort as the times they name.
        switch (criteria_.dateRule) {
        case DateRule::Before:
            sql += uR"( AND "Date" < ?)"_s;
            values_.emplace_back(startOfDay(criteria_.date));
            break;
        case DateRule::After:
            sql += uR"( AND "Date" >= ?)"_s;
            values_.emplace_back(startOfDay(criteria_.date));
            break;
        case DateRule::On:
            sql += uR"( AND "Date" >= ? AND "Date" < ?)"_s;
            values_.emplace_back(startOfDay(criteria_.date));
            values_.emplace_back(startOfDay(criteria_.date.addDays(1)));
            break;
        case DateRule::Any:
            break;
        }
    }
    const QString contains = QString::fromLatin1(store::kContainsFunction);
    if (!criteria_.from.isEmpty()) {
        sql += uR"( AND "From" = ? COLLATE FINNISH)"_s;
        values_.emplace_back(criteria_.from);
    }
    if (!criteria_.to.isEmpty()) {
        sql += uR"( AND "To" = ? COLLATE FINNISH)"_s;
        values_.emplace_back(criteria_.to);
    }
    if (!criteria_.subject.isEmpty()) {
        sql += uR"( AND %1("Subj", ?))"_s.arg(contains);
        values_.emplace_back(criteria_.subject);
    }
    // Last, so that the cheaper tests have already turned most messages away.
    if (!criteria_.keyword.isEmpty()) {
        sql += uR"( AND %1("Body", ?))"_s.arg(contains);
        values_.emplace_back(criteria_.keyword);
    }

    store::Statement last = db_.database().prepare(R"(SELECT max("Index") FROM "Messages")");
    lastKey_ = last.next() ? last.columnInt64(0) : 0;
    query_ = std::make_unique<store::Statement>(db_.database().prepare(sql));
    return true;
}

bool MessageSearch::searchRange(qint64 span, QList<SearchHit>& hits) {
    if (!query_ || searched_ >= lastKey_)
        return false;
    const qint64 upTo = std::min(lastKey_, searched_ + span);
    store::Statement& s = *query_;
    s.reset();
    s.bind(1, searched_);
    s.bind(2, upTo);
    int parameter = 3;
    for (const auto& value : values_)
        std::visit([&s, &parameter](const auto& v) { s.bind(parameter++, v); }, value);
    while (s.next())
        hits.append(SearchHit{readListRow(s), s.columnInt(8)});
    s.reset();
    searched_ = upTo;
    return searched_ < lastKey_;
}

void MessageSearch::run(const std::function<void(const SearchHit&)>& onHit) {
    running_ = true;
    stopRequested_ = false;
    const auto stop = qScopeGuard([this] { running_ = false; });
    if (!prepare())
        return;
    bool more = true;
    while (more) {
        QList<SearchHit> hits;
        more = searchRange(kRunSpan, hits);
        for (const SearchHit& hit : std::as_const(hits)) {
            onHit(hit);
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
    }
}

void MessageSearch::start() {
    running_ = true;
    stopRequested_ = false;
    error_.reset();
    try {
        if (!prepare()) {
            QTimer::singleShot(0, this, [this] { finish(false); });
            return;
        }
    } catch (const store::DatabaseError& e) {
        error_ = e;
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    QTimer::singleShot(0, this, &MessageSearch::runSlice);
}

void MessageSearch::runSlice() {
    if (!running_)
        return;
    if (stopRequested_) {
        stopRequested_ = false;
        finish(true);
        return;
    }
    QList<SearchHit> hits;
    bool more = true;
    QElapsedTimer slice;
    slice.start();
    try {
        while (more && slice.nsecsElapsed() < kSliceNanoseconds) {
            QElapsedTimer range;
            range.start();
            more = searchRange(span_, hits);
            // Grow ranges that take under a fifth of a slice; shrink those that overrun it.
            const qint64 took = range.nsecsElapsed();
            if (took < kSliceNanoseconds / 5)
                span_ = std::min(span_ * 2, kLargestSpan);
            else if (took > kSliceNanoseconds && span_ > 16)
                span_ /= 2;
        }
    } catch (const store::DatabaseError& e) {
        error_ = e;
        more = false;
    }
    if (!hits.isEmpty()) {
        // A receiver may end the search by deleting it.
        const QPointer<MessageSearch> alive(this);
        emit hitsFound(hits);
        if (!alive)
            return;
    }
    if (more)
        QTimer::singleShot(0, this, &MessageSearch::runSlice);
    else
        finish(false);
}

void MessageSearch::finish(bool stopped) {
    running_ = false;
    query_.reset();
    emit finished(stopped);
}

} // namespace rilo::session
