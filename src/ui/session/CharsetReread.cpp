/*
 * Names the QWK character sets and offers to read a session again from its packet after its set
 * has changed. followSystemCharset() first lets SessionProperties take over the mail system's set
 * and ends there if that reports no change; otherwise it passes the session's record and the
 * packet at hand to askCharsetReread(), whose answer decides whether the caller gets a packet and
 * a set back.
 */
#include "CharsetReread.h"

#include "session/OpenSession.h"
#include "session/SessionProperties.h"
#include "store/Database.h"
#include "store/Dialogs.h"
#include "store/PacketSource.h"
#include "store/SessionCodes.h"

#include <QDir>

namespace rilo::ui {

using namespace Qt::StringLiterals;

QString qwkCharsetName(int charset) {
    switch (charset) {
    case store::charset::Latin1:
        return u"ISO Latin-1"_s;
    case store::charset::Utf8:
        return u"UTF-8"_s;
    // Covers IBM and every other code, so an unexpected value still yields a name.
    default:
        return u"IBM"_s;
    }
}

bool askCharsetReread(store::Dialogs& dialogs, const QString& bbsName,
                      const std::optional<QString>& packet, int charset) {
    // Without a packet there is nothing to read again, so the user is only informed and the answer
    // is false.
    if (!packet) {
        dialogs.message(u"Valittua merkistöä käytetään postijärjestelmän %1 seuraavasta "
                        u"viestipaketista alkaen ja sen vastauksissa."_s.arg(bbsName),
                        store::Dialogs::Icon::Information);
        return false;
    }
    // Both values go in through one arg() call; with chained calls a "%2" inside the path would be
    // replaced as well.
    const QString question =
        u"Istunto luettiin viestipaketista %1 toisella merkistöllä. Luetaanko istunto "
        u"uudelleen paketista valitulla merkistöllä (%2)?\n\nLähtevät ja lähetetyt viestit, "
        u"luetuksi merkityt viestit ja tekemäsi merkinnät säilyvät."_s.arg(
            QDir::toNativeSeparators(*packet), qwkCharsetName(charset));
    return dialogs.ask(question, store::Dialogs::Icon::Question, false) ==
           store::Dialogs::Answer::Yes;
}

std::optional<std::pair<QString, int>> followSystemCharset(session::OpenSession& session,
                                                           store::SettingsStore& settings,
                                                           store::Dialogs& dialogs) {
    std::optional<QString> packet;
    store::SessionRecord record;
    try {
        if (!session::SessionProperties(session, settings).followSystemCharset())
            return std::nullopt;
        // Read after followSystemCharset(), so that the record reflects what that call changed.
        record = session.record();
        packet = store::PacketSource::atHand(session.database().database());
    } catch (const store::DatabaseError& error) {
        dialogs.databaseError(u"Istunnon tietoja ei voitu tallentaa"_s, error);
        return std::nullopt;
    }
    if (!askCharsetReread(dialogs, record.bbsName, packet, record.charset))
        return std::nullopt;
    // askCharsetReread() returns true only when there is a packet, so the optional holds a value
    // here.
    return std::pair(*packet, record.charset);
}

} // namespace rilo::ui
