#include "SettingsTexts.h"

#include "store/TextHelpers.h"

#include <array>

namespace rilo::session {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kLineCode = QStringLiteral("@CR@");

struct CodeRow {
    const char16_t* code;
    int tabs;
    const char16_t* description;
};

// An empty code stands for the empty line between groups.
constexpr std::array<CodeRow, 23> kCodeRows{{
    {u"@BODY@", 1, u"Viestin teksti"},
    {u"", 0, u""},
    {u"@EMAIL@", 1, u"Sähköpostiosoite"},
    {u"@URL@", 2, u"URL-osoite"},
    {u"@SIG@", 2, u"Allekirjoitus"},
    {u"@TAG@", 2, u"Tagi"},
    {u"", 0, u""},
    {u"@APP@", 2, u"Ohjelman nimi"},
    {u"@VER@", 2, u"Ohjelman versio"},
    {u"@ONELINER@", 1, u"Mainosrivi"},
    {u"@BBS@", 2, u"Sähköpostijärjestelmän nimi"},
    {u"@SYSOP@", 1, u"Sysopin nimi"},
    {u"@FORMAT@", 1, u"Istunnon etälukutapa"},
    {u"", 0, u""},
    {u"@CR@", 2, u"Rivinvaihto"},
    {u"", 0, u""},
    {u"@D@", 2, u"Päiväys (d.m.yyyy)"},
    {u"@DD@", 2, u"Päivä (d)"},
    {u"@DM@", 2, u"Kuukausi (m)"},
    {u"@DY@", 2, u"Vuosi (yyyy)"},
    {u"@T@", 2, u"Aika (mm:hh:ss)"},
    {u"", 0, u""},
    {u"@TO@", 2, u"Viestin vastaanottaja"},
}};

} // namespace

QString quotePreviewText(int quoteType) {
    QString prefix;
    if (quoteType == 1)
        prefix = QStringLiteral("> ");
    else if (quoteType == 2)
        prefix = QStringLiteral("TK> ");
    else
        return QString();
    return prefix + QStringLiteral("Mitä sitten") + kLineBreak + prefix +
           QStringLiteral("sanoikaan") + kLineBreak + prefix + QStringLiteral("iso paha susi?");
}

QString formatCodeReference() {
    QString text;
    for (const CodeRow& row : kCodeRows) {
        const QString code = QString::fromUtf16(row.code);
        if (!code.isEmpty())
            text +=
                code + QString(row.tabs, QLatin1Char('\t')) + QString::fromUtf16(row.description);
        text += kLineBreak;
    }
    return text;
}

QString templateForEditing(const QString& stored) {
    return store::replaceAll(stored, kLineCode, kLineBreak);
}

QString templateForStoring(const QString& edited) {
    return store::replaceAll(edited, kLineBreak, kLineCode);
}

bool templateHasBody(const QString& edited) {
    return edited.contains(QLatin1String("@BODY@"), Qt::CaseSensitive);
}

QString missingBodyMessage() {
    return QStringLiteral("Sinun täytyy lisätä viestin muotoiluun @BODY@-komento.");
}

bool emailKeyPasses(int code) {
    return code == 64 || (code >= 45 && code <= 57) || (code >= 97 && code <= 123) || code == 95 ||
           code == 8;
}

} // namespace rilo::session
