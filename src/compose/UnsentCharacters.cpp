#include "UnsentCharacters.h"

#include "import/MailSystemRegistry.h"
#include "store/PacketCharset.h"
#include "store/QwkCharset.h"
#include "store/SettingsCatalog.h"

#include <QList>
#include <QStringList>

namespace rilo::compose {
namespace {

// The characters of text that an OMEN system's set turns into something else.
QString omenMissing(const QString& text, int charset) {
    QList<char32_t> found;
    for (const char32_t ch : text.toUcs4()) {
        if (ch < 0x80 || found.contains(ch))
            continue;
        const QString one = QString::fromUcs4(&ch, 1);
        if (store::packetcharset::decode(store::packetcharset::encode(one, charset), charset) !=
            one)
            found.append(ch);
    }
    return QString::fromUcs4(found.constData(), found.size());
}

} // namespace

QString UnsentCharacters::find(const OutgoingMessage& message, const store::SessionRecord& session,
                               const store::SettingsStore& settings) {
    const QString text = message.from + message.to + message.subject + message.body;
    if (session.format != store::packetformat::Qwk)
        return omenMissing(text, session.charset);
    if (settings.getFlag(store::settings::bbsSetting(session.bbsName, importer::kHeadersDatKey)))
        return {};
    return store::qwkcharset::missing(text, session.charset);
}

QString UnsentCharacters::question(const QString& characters, const QString& bbsName) {
    QStringList shown;
    for (const char32_t ch : characters.toUcs4())
        shown.append(QString::fromUcs4(&ch, 1));
    return QStringLiteral("Nämä merkit eivät välity postijärjestelmään %1, vaan ne lähtevät "
                          "kysymysmerkkeinä (?): %2\n\nLähetetäänkö viesti silti?")
        .arg(bbsName, shown.join(u' '));
}

} // namespace rilo::compose
