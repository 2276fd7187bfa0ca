#include "ArchiveCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace rilo::reply {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Entry sizes by lower-case file name (the folder part dropped); false when unreadable.
bool zipSizes(const QString& archivePath, QHash<QString, qint64>* sizes) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !stat.name)
            return false;
        const QString name = QFileInfo(QString::fromUtf8(stat.name)).fileName().toLower();
        sizes->insert(name, qint64(stat.size));
    }
    return true;
}

// A listing line names the file when one of its words is the name (possibly after a folder)
// and another word is the size.
bool listed(const QStringList& lines, const QString& name, qint64 size) {
    const QString wantedSize = QString::number(size);
    for (const QString& line : lines) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        bool hasName = false;
        for (const QString& word : words) {
            const QString bare = word.mid(word.lastIndexOf(u'/') + 1);
            if (bare.compare(name, Qt::CaseInsensitive) == 0)
                hasName = true;
        }
        if (hasName && words.contains(wantedSize))
            return true;
    }
    return false;
}

QString missing(const QString& archivePath, const QString& file) {
    return QStringLiteral("Pakkausohjelman tekemästä vastauspaketista %1 puuttuu tiedosto %2 tai "
                          "se on vajaa, joten vastauspakettia ei tallennettu.")
        .arg(QFileInfo(archivePath).fileName(), QFileInfo(file).fileName());
}

// The archiver ran but its listing cannot vouch for the archive: the program cannot list (or
// lists in a form not understood), so nothing is settled. The reply is packed with the program
// the mail system's packets come in, so the way out is a version of that program that lists, or
// packets of another kind from the mail system.
QString notCheckable(const QString& archivePath, const QString& program, const QString& why) {
    return QStringLiteral("Vastauspakettia %1 ei tallennettu, koska sen sisältöä ei voitu "
                          "tarkistaa: %2 Viestit ovat yhä lähtevissä viesteissä.\n\n"
                          "Vastauspaketti pakataan samalla ohjelmalla kuin postijärjestelmän "
                          "viestipaketit (%3). Asenna ohjelmasta versio, joka luettelee paketin "
                          "sisällön komennolla \"%3 l\", tai pyydä postijärjestelmää lähettämään "
                          "viestipaketit ZIP-muodossa, jolloin vastauspaketti tehdään ja "
                          "tarkistetaan ilman ulkoista ohjelmaa.")
        .arg(QFileInfo(archivePath).fileName(), why, program);
}

} // namespace

QString checkArchive(const QString& archivePath, const QStringList& files, const QString& program,
                     store::ProcessRunner& runner) {
    const QString unreadable =
        QStringLiteral("Pakkausohjelman tekemää vastauspakettia %1 ei voitu lukea takaisin, "
                       "joten vastauspakettia ei tallennettu.")
            .arg(QFileInfo(archivePath).fileName());
    if (program.isEmpty()) {
        QHash<QString, qint64> sizes;
        if (!zipSizes(archivePath, &sizes))
            return unreadable;
        for (const QString& file : files) {
            const QString name = QFileInfo(file).fileName().toLower();
            if (sizes.value(name, -1) != QFileInfo(file).size())
                return missing(archivePath, file);
        }
        return {};
    }
    QString output;
    const store::ProcessResult run = runner.runForOutput(
        program, {QStringLiteral("l"), QStringLiteral("./") + QFileInfo(archivePath).fileName()},
        QFileInfo(archivePath).absolutePath(), &output);
    if (!run.started) {
        return notCheckable(archivePath, program,
                            QStringLiteral("pakkausohjelmaa %1 ei löytynyt.").arg(program));
    }
    if (!run.succeeded()) {
        return notCheckable(
            archivePath, program,
            QStringLiteral("pakkausohjelma %1 ei pystynyt luettelemaan paketin tiedostoja (%2).")
                .arg(program, run.endText()));
    }
    output.replace(u'\t', u' ');
    output.replace(u'\r', u' ');
    const QStringList lines = output.split(u'\n');
    QString firstMissing;
    for (const QString& file : files) {
        if (!listed(lines, QFileInfo(file).fileName(), QFileInfo(file).size())) {
            firstMissing = file;
            break;
        }
    }
    if (firstMissing.isEmpty())
        return {};
    // A listing that does not even name the files is one this program cannot read, not proof
    // that the files are missing.
    const bool named = std::any_of(files.begin(), files.end(), [&lines](const QString& file) {
        const QString name = QFileInfo(file).fileName();
        return std::any_of(lines.begin(), lines.end(), [&name](const QString& line) {
            return line.contains(name, Qt::CaseInsensitive);
        });
    });
    if (!named) {
        return notCheckable(archivePath, program,
                            QStringLiteral("pakkausohjelman %1 luettelossa ei näkynyt yhtään "
                                           "paketin tiedostoa.")
                                .arg(program));
    }
    return missing(archivePath, firstMissing);
}

} // namespace rilo::reply
