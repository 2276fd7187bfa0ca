#include "FinnishCorpus.h"

using namespace Qt::StringLiterals;

namespace rilo::bench {

const QStringList& FinnishCorpus::firstNames() {
    static const QStringList names = {
        u"Matti"_s,  u"Pekka"_s,  u"Juha"_s,  u"Jari"_s,   u"Mika"_s,  u"Timo"_s,   u"Kari"_s,
        u"Antti"_s,  u"Jukka"_s,  u"Marko"_s, u"Petri"_s,  u"Sami"_s,  u"Janne"_s,  u"Ville"_s,
        u"Tuomas"_s, u"Heikki"_s, u"Esa"_s,   u"Markku"_s, u"Tero"_s,  u"Harri"_s,  u"Päivi"_s,
        u"Anne"_s,   u"Tiina"_s,  u"Sari"_s,  u"Minna"_s,  u"Satu"_s,  u"Riikka"_s, u"Hanna"_s,
        u"Leena"_s,  u"Maarit"_s, u"Jyrki"_s, u"Kimmo"_s,  u"Ilkka"_s, u"Ari"_s,    u"Jouni"_s,
        u"Sakari"_s, u"Väinö"_s,  u"Åke"_s,   u"Björn"_s,  u"Eino"_s,  u"Örjan"_s,  u"Sören"_s,
    };
    return names;
}

const QStringList& FinnishCorpus::surnames() {
    static const QStringList names = {
        u"Virtanen"_s,   u"Korhonen"_s, u"Mäkinen"_s,    u"Nieminen"_s, u"Mäkelä"_s,
        u"Hämäläinen"_s, u"Laine"_s,    u"Heikkinen"_s,  u"Koskinen"_s, u"Järvinen"_s,
        u"Lehtonen"_s,   u"Lehtinen"_s, u"Saarinen"_s,   u"Salminen"_s, u"Heinonen"_s,
        u"Niemi"_s,      u"Heikkilä"_s, u"Kinnunen"_s,   u"Salonen"_s,  u"Turunen"_s,
        u"Salo"_s,       u"Laitinen"_s, u"Tuominen"_s,   u"Rantanen"_s, u"Karjalainen"_s,
        u"Jokinen"_s,    u"Mattila"_s,  u"Savolainen"_s, u"Lahtinen"_s, u"Ahonen"_s,
        u"Räsänen"_s,    u"Äijälä"_s,   u"Öhman"_s,      u"Åberg"_s,    u"Söderström"_s,
        u"Kärkkäinen"_s, u"Pöyhönen"_s, u"Väänänen"_s,   u"Hyvönen"_s,  u"Ylönen"_s,
    };
    return names;
}

const QStringList& FinnishCorpus::longNames() {
    static const QStringList names = {
        u"Juha-Pekka Hämäläinen-Väänänen"_s, u"Anna-Kaisa Söderström-Kärkkäinen"_s,
        u"Matti Tapani Åberg-Pöyhönen"_s,    u"Marja-Leena Lehtinen-Karjalainen"_s,
        u"Jukka-Pekka Räsänen-Heikkilä"_s,   u"Ulla-Maija Äijälä-Savolainen"_s,
        u"Kaisa-Liisa Öhman-Kinnunen"_s,     u"Pirkko-Helena Järvinen-Salminen"_s,
        u"Tuomas Ensio Väänänen-Korhonen"_s, u"Eeva-Kristiina Mäkelä-Hyvönen"_s,
    };
    return names;
}

const QStringList& FinnishCorpus::bbsNames() {
    static const QStringList names = {
        u"Kaamos BBS"_s,       u"Revontuli BBS"_s,   u"Routa BBS"_s,      u"Kuikka BBS"_s,
        u"Hilla BBS"_s,        u"Myrsky BBS"_s,      u"Tervaleppa BBS"_s, u"Sininen Hetki"_s,
        u"Pohjoistuuli BBS"_s, u"Kalevala Online"_s,
    };
    return names;
}

const QStringList& FinnishCorpus::sysops() {
    static const QStringList names = {
        u"Pekka Routa"_s, u"Jari Salo"_s,  u"Mika Laine"_s, u"Timo Niemi"_s,
        u"Sari Kanto"_s,  u"Kari Virta"_s, u"Leena Kivi"_s, u"Esa Tuisku"_s,
    };
    return names;
}

const QStringList& FinnishCorpus::cities() {
    static const QStringList names = {
        u"Jyväskylä"_s, u"Hämeenlinna"_s, u"Tampere"_s, u"Oulu"_s,    u"Turku"_s,
        u"Äänekoski"_s, u"Pietarsaari"_s, u"Kuopio"_s,  u"Joensuu"_s, u"Mariehamn"_s,
    };
    return names;
}

const QList<AreaName>& FinnishCorpus::areaNames() {
    static const QList<AreaName> names = {
        {u"Yleinen"_s, u"Yleinen keskustelu"_s},
        {u"Sysop"_s, u"Kysy ylläpidolta"_s},
        {u"BBS-uutiset"_s, u"Uutisia BBS-maailmasta"_s},
        {u"Tietokoneet"_s, u"Tietokoneet ja laitteet"_s},
        {u"Ohjelmointi"_s, u"Ohjelmointi ja kääntäjät"_s},
        {u"Amiga"_s, u"Amiga-käyttäjien nurkka"_s},
        {u"PC-pelit"_s, u"PC-pelit ja vinkit"_s},
        {u"Konsolit"_s, u"Konsolipelit"_s},
        {u"Modeemit"_s, u"Modeemit ja tietoliikenne"_s},
        {u"Linux"_s, u"Linux ja vapaat ohjelmat"_s},
        {u"Äänikortit"_s, u"Äänikortit ja MIDI"_s},
        {u"Grafiikka"_s, u"Grafiikka ja demoskene"_s},
        {u"Musiikki"_s, u"Musiikki ja levyarviot"_s},
        {u"Elokuvat"_s, u"Elokuvat ja TV"_s},
        {u"Kirjat"_s, u"Kirjallisuus ja sarjakuvat"_s},
        {u"Urheilu"_s, u"Urheilu ja liikunta"_s},
        {u"Jääkiekko"_s, u"Jääkiekko: SM-liiga ja MM-kisat"_s},
        {u"Autot"_s, u"Autot ja moottoripyörät"_s},
        {u"Kalastus"_s, u"Kalastus ja metsästys"_s},
        {u"Mökkeily"_s, u"Mökkeily ja puutarha"_s},
        {u"Ruoka"_s, u"Ruoka ja juoma"_s},
        {u"Matkailu"_s, u"Matkailu ja retkeily"_s},
        {u"Osto&myynti"_s, u"Osto, myynti ja vaihto"_s},
        {u"Työpaikat"_s, u"Työpaikat ja koulutus"_s},
        {u"Opiskelu"_s, u"Opiskelu ja koulut"_s},
        {u"Tiede"_s, u"Tiede ja tekniikka"_s},
        {u"Historia"_s, u"Historia ja sukututkimus"_s},
        {u"Politiikka"_s, u"Politiikka ja yhteiskunta"_s},
        {u"Huumori"_s, u"Huumori ja vitsit"_s},
        {u"Valokuvaus"_s, u"Valokuvaus ja video"_s},
        {u"Radioamatöörit"_s, u"Radioamatöörien kanava"_s},
        {u"Elektroniikka"_s, u"Elektroniikka ja juottaminen"_s},
        {u"Lemmikit"_s, u"Lemmikit ja eläimet"_s},
        {u"Terveys"_s, u"Terveys ja hyvinvointi"_s},
        {u"Sää"_s, u"Sää ja luonto"_s},
        {u"Paikalliset"_s, u"Paikalliset asiat"_s},
        {u"Nuoret"_s, u"Nuorten nurkka"_s},
        {u"Filosofia"_s, u"Filosofia ja uskonto"_s},
        {u"Taide"_s, u"Taide ja käsityöt"_s},
        {u"Kielet"_s, u"Kielet ja kääntäminen"_s},
        {u"Talous"_s, u"Talous ja sijoittaminen"_s},
        {u"Rakentaminen"_s, u"Rakentaminen ja remontit"_s},
        {u"Veneily"_s, u"Veneily ja purjehdus"_s},
        {u"Pyöräily"_s, u"Pyöräily ja retket"_s},
        {u"Hiihto"_s, u"Hiihto ja talviurheilu"_s},
        {u"Rock"_s, u"Rock ja metalli"_s},
        {u"Roolipelit"_s, u"Roolipelit ja lautapelit"_s},
        {u"Shakki"_s, u"Shakki ja ongelmat"_s},
        {u"Ohjelmistot"_s, u"Ohjelmistot ja apuohjelmat"_s},
        {u"Tiedostot"_s, u"Uudet tiedostot"_s},
    };
    return names;
}

const QStringList& FinnishCorpus::subjects() {
    static const QStringList texts = {
        u"Modeemin asetukset"_s,
        u"Uusi purkki avattu"_s,
        u"Kysymys ajureista"_s,
        u"Myydään Amiga 500"_s,
        u"Ostetaan muistia"_s,
        u"Hyvää joulua!"_s,
        u"Pelivinkkejä"_s,
        u"Ääkköset sekaisin"_s,
        u"Kesämökin yhteydet"_s,
        u"Tapaaminen lauantaina"_s,
        u"Näytönohjain rikki"_s,
        u"Levyaseman ääni"_s,
        u"Kalareissu"_s,
        u"Päivitys ei toimi"_s,
        u"Tervehdys uusille"_s,
        u"Ohjelmointikysymys"_s,
        u"Jääkiekon MM"_s,
        u"Säätiedote"_s,
        u"Kirjavinkki"_s,
        u"Lauantain ottelu"_s,
        u"Virus levykkeellä"_s,
        u"Pakkausohjelmat"_s,
        u"Öinen soittelu"_s,
        u"Åland-matka"_s,
        u"Keittiöremontti"_s,
        u"Valokuvauskurssi"_s,
        u"Kysely: lempipeli?"_s,
        u"Lomakuvat"_s,
        u"Sukututkimus"_s,
        u"Linuxin asennus"_s,
        u"Kokemuksia 28800-modeemeista ja niiden asetuksista"_s,
        u"Myydään: Amiga 1200, näyttö ja kaksi levyasemaa"_s,
        u"Miksi ääkköset näkyvät väärin uudessa lukijassa?"_s,
        u"Kesän tapaaminen Päijänteen rannalla heinäkuussa"_s,
        u"Äänikortin IRQ-asetukset menevät aina ristiin"_s,
        u"Ohjeita aloittelijalle: miten purkkiin soitetaan"_s,
        u"Jääkiekon MM-kisat ja Suomen mahdollisuudet"_s,
        u"Vanhojen pelien keräily ja säilytys"_s,
        u"Mistä saisi edullisesti lisämuistia koneeseen?"_s,
        u"Öljylämmityksen vaihtaminen maalämpöön"_s,
        u"Hämeenlinnan kerhon syyskokouksen pöytäkirja"_s,
        u"Kirjastojen tietokannat ja niiden käyttö kotoa"_s,
    };
    return texts;
}

const QStringList& FinnishCorpus::sentences() {
    static const QStringList texts = {
        u"Kokeilin eilen uutta modeemia, ja yhteys pysyi koko illan."_s,
        u"Onko kenelläkään kokemusta tästä näytönohjaimesta?"_s,
        u"Minun mielestäni asia ei ole aivan noin yksinkertainen."_s,
        u"Täällä Jyväskylässä satoi koko viikonlopun, joten istuin koneella."_s,
        u"Kiitos vinkistä, se auttoi heti."_s,
        u"Päivitin levyaseman, ja nyt kaikki toimii nopeammin."_s,
        u"Äänikortin ajurit kannattaa asentaa ennen pelin käynnistämistä."_s,
        u"Ostin kirpputorilta vanhan Amigan, ja se toimii yhä."_s,
        u"Voisiko joku lähettää ohjeet tänne alueelle?"_s,
        u"Täytyy myöntää, etten ollut ajatellut asiaa tuolta kannalta."_s,
        u"Järjestämme ensi kuussa tapaamisen Tampereella, tervetuloa kaikki."_s,
        u"Ylläpitäjä lupasi lisätä uusia tiedostoalueita pian."_s,
        u"Öisin linja on vapaampi, joten soitan yleensä puolenyön jälkeen."_s,
        u"Sain vihdoin pakettiohjelman toimimaan oikein."_s,
        u"Ääkköset näkyvät nyt oikein, kun vaihdoin merkistön."_s,
        u"Kesämökillä ei ole puhelinta, joten viestit jäävät viikoksi odottamaan."_s,
        u"Löysin ongelman: kaapeli oli huonosti kiinni."_s,
        u"Jos joku tietää halvan muistikamman myyjän, kertokaa minullekin."_s,
        u"Tämä on mielestäni paras alue koko purkissa."_s,
        u"Kävin viikonloppuna kalassa Päijänteellä, mutta saalis jäi laihaksi."_s,
        u"Ohjelma kaatuu aina, kun yritän tallentaa tiedoston levykkeelle."_s,
        u"Hyvä kysymys, en osaa vastata siihen suoraan."_s,
        u"Muistaakseni tästä puhuttiin jo viime keväänä."_s,
        u"Kääntäjä antaa varoituksen, mutta ohjelma toimii silti."_s,
        u"Pelasin koko yön, ja aamulla silmät olivat punaiset."_s,
        u"Laitoin tiedoston latausalueelle, se löytyy nimellä TYOKALU.ZIP."_s,
        u"Säätiedotus lupaa pakkasta koko ensi viikoksi."_s,
        u"Älkää unohtako varmuuskopioita, minulta meni kerran kaikki."_s,
        u"Ålandissa asuva kaverini suositteli tätä purkkia."_s,
        u"Olen samaa mieltä edellisen kirjoittajan kanssa."_s,
        u"Tuo hinta kuulostaa aika kovalta käytetystä laitteesta."_s,
        u"Yritin soittaa, mutta linja oli varattuna koko illan."_s,
        u"Uusi versio korjaa onneksi suurimman osan vioista."_s,
        u"Mitä mieltä olette uudesta levystä?"_s,
        u"Eilinen ottelu oli jännittävä loppuun asti."_s,
        u"Kirjoitin pienen apuohjelman, joka järjestää viestit päivämäärän mukaan."_s,
        u"Hämeenlinnan suunnalla on kuulemma avattu uusi purkki."_s,
        u"Taidan jäädä odottamaan seuraavaa versiota."_s,
        u"Lähetän lisätietoja yksityisviestillä."_s,
        u"Kiitos kaikille vastanneille, asia selvisi."_s,
        u"Tämä viesti on kirjoitettu uudella lukijalla."_s,
        u"Naapurin poika auttoi asennuksessa, joten kaikki meni hyvin."_s,
        u"Pitää muistaa tarkistaa virustorjunta ennen asennusta."_s,
        u"En ole vielä ehtinyt kokeilla, mutta kerron tuloksista."_s,
        u"Sähkökatko sotki kaiken juuri, kun lataus oli loppumassa."_s,
        u"Ehdotan, että jatketaan keskustelua oikealla alueella."_s,
        u"Pöydälläni on kolme konetta, eikä yksikään toimi kunnolla."_s,
        u"Terveisiä kaikille Oulusta!"_s,
        u"Kevät tulee, ja pian pääsee taas pyöräilemään."_s,
        u"Olisi mukava kuulla muidenkin kokemuksia."_s,
        u"Näyttö välkkyy, jos virkistystaajuus on liian pieni."_s,
        u"Ylihuomenna on taas kerhon kokous."_s,
        u"Lähdekoodi on liian pitkä laitettavaksi tähän viestiin."_s,
        u"Ilmeisesti vika on verkkokortissa eikä kaapelissa."_s,
        u"Onneksi takuu oli vielä voimassa."_s,
        u"Juoksin eilen kympin, ja jalat ovat yhä kipeät."_s,
        u"Joulun alla tarjoukset ovat yleensä parhaimmillaan."_s,
        u"Tässä vielä pari huomiota edelliseen viestiini."_s,
        u"Mökkitie oli niin huonossa kunnossa, että auto jäi jumiin."_s,
        u"Kannattaa lukea käyttöohje ennen kuin kysyy."_s,
    };
    return texts;
}

const QStringList& FinnishCorpus::personalGreetings() {
    static const QStringList texts = {
        u"Moi %1!"_s, u"Hei %1,"_s, u"Terve %1!"_s, u"Heippa %1."_s, u"Hei vaan, %1!"_s,
    };
    return texts;
}

const QStringList& FinnishCorpus::commonGreetings() {
    static const QStringList texts = {
        u"Heippa kaikki!"_s, u"Hei kaikille,"_s, u"Moikka!"_s, u"Tervehdys!"_s, u"Moro."_s,
    };
    return texts;
}

const QStringList& FinnishCorpus::closings() {
    static const QStringList texts = {
        u"Terveisin %1"_s, u"t. %1"_s, u"-- %1"_s, u"Moi, %1"_s, u"Hyvää jatkoa toivoo %1"_s,
    };
    return texts;
}

const QStringList& FinnishCorpus::taglines() {
    static const QStringList texts = {
        u"... Jos se ei ole rikki, älä korjaa sitä."_s,
        u"... Hiljaa hyvä tulee."_s,
        u"... Modeemi on ystävä, joka ei koskaan nuku."_s,
        u"... Tämä tagline on kierrätetty."_s,
        u"... Kiire on keksitty."_s,
        u"... Vanha koira ei opi uusia temppuja."_s,
        u"... Älä usko kaikkea, mitä luet."_s,
        u"... Äiti, miksi puhelin piippaa?"_s,
        u"... Ensin ajatellaan, sitten kirjoitetaan."_s,
        u"... Kyllä maailmaan ääntä mahtuu."_s,
    };
    return texts;
}

} // namespace rilo::bench
