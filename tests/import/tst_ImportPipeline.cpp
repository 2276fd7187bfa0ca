#include "TestEnvironment.h"

#include "import/ImportPipeline.h"
#include "store/SessionDatabase.h"

#include <QTest>

#include <stdexcept>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class CountingProgress : public importer::SilentProgress {
public:
    void setValue(int v) override { values.append(v); }
    void setCounter(const QString& text) override { last = text; }
    // Counts come here as the text a window would show.
    void setCount(qint64 done, qint64 total) override { ImportProgress::setCount(done, total); }
    bool cancelRequested() const override {
        return cancelAfter >= 0 && values.size() >= cancelAfter;
    }

    QList<int> values;
    QString last;
    int cancelAfter = -1;
};

importer::ImportItem messageItem(int nbr) {
    store::MessageRecord m;
    m.area = 1;
    m.nbr = nbr;
    m.chainPrev = nbr == 2 ? -2 : 0;
    m.subj = u"Viesti %1"_s.arg(nbr);
    importer::ImportItem item;
    item.message = store::EncodedMessage::encode(m, "Teksti " + QByteArray::number(nbr));
    item.progressValue = nbr;
    item.counter = nbr;
    return item;
}

} // namespace

// The import's two threads: a reader queueing what it decodes, this thread storing it.
class tst_ImportPipeline : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storesEverythingInOrder();
    void cancelStopsBothSides();
    void databaseFailureStopsTheReader();
    void readerFailureComesOut();

private:
    void read(importer::ImportPipeline::Output& output, int count);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SessionDatabase> db_;
    // Imports run inside one transaction, as here: without it every row would wait for the disk.
    std::unique_ptr<store::Transaction> transaction_;
};

void tst_ImportPipeline::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    store::SessionDatabase::create(path);
    db_ = std::make_unique<store::SessionDatabase>(path);
    transaction_ = std::make_unique<store::Transaction>(db_->database());
}

void tst_ImportPipeline::cleanup() {
    transaction_.reset();
    db_.reset();
    env_.reset();
}

void tst_ImportPipeline::read(importer::ImportPipeline::Output& output, int count) {
    for (int nbr = 1; nbr <= count; ++nbr) {
        importer::ImportItem item = messageItem(nbr);
        if (nbr % 1000 == 1)
            item.area = store::AreaRecord{0, u"Alue %1"_s.arg(nbr), nbr, 0};
        if (!output.put(std::move(item)))
            return;
    }
}

void tst_ImportPipeline::storesEverythingInOrder() {
    CountingProgress progress;
    importer::ImportPipeline pipeline(*db_, progress, 5000);
    QVERIFY(pipeline.run([this](importer::ImportPipeline::Output& out) { read(out, 5000); }));
    QCOMPARE(db_->messageCount(), 5000);
    QCOMPARE(db_->areas().size(), 5);
    QCOMPARE(db_->areas().at(1).nbr, 1001);
    const std::optional<store::MessageRecord> second = db_->message(2);
    QVERIFY(second);
    QCOMPARE(second->nbr, 2);
    QCOMPARE(second->chainPrev, 65534);
    QCOMPARE(second->subj, u"Viesti 2"_s);
    QCOMPARE(second->body, u"Teksti 2"_s);
    QCOMPARE(db_->message(5000)->nbr, 5000);
    QCOMPARE(progress.values.size(), 5000);
    QCOMPARE(progress.values.last(), 5000);
    QCOMPARE(progress.last, u"5000/5000"_s);
}

void tst_ImportPipeline::cancelStopsBothSides() {
    CountingProgress progress;
    progress.cancelAfter = 10;
    importer::ImportPipeline pipeline(*db_, progress, 0);
    QVERIFY(!pipeline.run([this](importer::ImportPipeline::Output& out) { read(out, 100000); }));
    QCOMPARE(db_->messageCount(), 10);
}

void tst_ImportPipeline::databaseFailureStopsTheReader() {
    db_->database().exec(R"(DROP TABLE "Messages")");
    CountingProgress progress;
    importer::ImportPipeline pipeline(*db_, progress, 0);
    // The reader fills the queue and waits; the failure must wake it, not leave it hanging.
    QVERIFY_THROWS_EXCEPTION(
        store::DatabaseError,
        pipeline.run([this](importer::ImportPipeline::Output& out) { read(out, 100000); }));
}

void tst_ImportPipeline::readerFailureComesOut() {
    CountingProgress progress;
    importer::ImportPipeline pipeline(*db_, progress, 0);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             pipeline.run([this](importer::ImportPipeline::Output& out) {
                                 read(out, 300);
                                 throw std::runtime_error("lukija kaatui");
                             }));
}

QTEST_GUILESS_MAIN(tst_ImportPipeline)
#include "tst_ImportPipeline.moc"
