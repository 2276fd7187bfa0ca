// rilo-bench-contacts: how long the contacts window takes to open on a big contacts book,
// against the bare listing query.
//
//   rilo-bench-contacts [ENTRIES] [ROUNDS]
//
// Fills a temporary contacts book with ENTRIES persons (default 10000; every tenth on another
// mail system, every hundredth a mailing list) and times, ROUNDS times each (default 5):
//   query   ContactsDatabase::listed alone;
//   window  constructing the contacts window (which lists the book) and showing it.
// Prints the medians in milliseconds.

#include "session/OpenSession.h"
#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"
#include "ui/contacts/ContactListModel.h"
#include "ui/contacts/frmContacts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace rilo;

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

class SilentDialogs : public store::Dialogs {
public:
    void message(const QString&, Icon) override {}
    Answer ask(const QString&, Icon, bool) override { return Answer::No; }
    std::optional<QString> saveFileName(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileRequest&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString bbs = QStringLiteral("Testi BBS");

    const QString sessionPath = dir.filePath(QStringLiteral("bench.dks"));
    store::SessionDatabase::create(sessionPath);
    {
        store::SessionDatabase db(sessionPath);
        store::SessionRecord record;
        record.bbsName = bbs;
        db.saveSession(record);
    }
    session::OpenSession session(sessionPath);
    store::ContactsDatabase contacts(dir.filePath(QStringLiteral("rilo.pbk")));
    {
        store::Transaction transaction(contacts.database());
        for (int i = 0; i < entries; ++i) {
            store::ContactRecord r;
            r.type = i % 100 == 0 ? 1 : 0;
            r.bbs = i % 10 == 1 ? QStringLiteral("Toinen;") : bbs + u';';
            r.name = QStringLiteral("Henkilö %1").arg(i);
            r.email = QStringLiteral("henkilo%1@example.fi").arg(i);
            r.url = QStringLiteral(" ");
            r.data = QStringLiteral("Uusi osoite");
            contacts.addContact(r);
        }
        transaction.commit();
    }
    store::SettingsStore settings(dir.filePath(QStringLiteral("rilo.ini")));
    SilentDialogs dialogs;

    QList<double> query;
    QList<double> window;
    qsizetype listed = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        listed = contacts.listed(bbs).size();
        query.append(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        ui::frmContacts w(ui::ContactsServices{contacts, session, settings, dialogs},
                          ui::frmContacts::Mode::Browse);
        w.show();
        QApplication::processEvents();
        window.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("entries %d, listed %lld, rounds %d\n", entries, static_cast<long long>(listed),
                rounds);
    std::printf("query  median %.1f ms\n", median(query));
    std::printf("window median %.1f ms\n", median(window));
    return 0;
}
