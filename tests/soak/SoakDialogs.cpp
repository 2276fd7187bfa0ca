/*
 * Answers the program's messages, questions and file choosers in code, so that none of them waits
 * for a user. The answers come from the shared random source, and the paths lie under root_. Saved
 * files go to a subfolder there, so filesFor() can offer them again when a file is to be opened.
 */
#include "SoakDialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace rilo::soak {

SoakDialogs::SoakDialogs(SoakRandom& random, QString root)
    : random_(random)
    , root_(std::move(root)) {}

void SoakDialogs::message(const QString&, Icon) {
    ++messages_;
}

store::Dialogs::Answer SoakDialogs::ask(const QString&, Icon, bool withCancel) {
    ++questions_;
    // Without a cancel choice the roll is 0 or 1, so Cancel is not returned to a caller that did
    // not offer it.
    const int roll = random_.below(withCancel ? 3 : 2);
    return roll == 0 ? Answer::Yes : roll == 1 ? Answer::No : Answer::Cancel;
}

QStringList SoakDialogs::filesFor(const QString& filter) const {
    // Everything under the soak's folder, packets and sessions alike; a chooser whose filter
    // names sessions or packets mostly gets one of those.
    QStringList patterns;
    static const QRegularExpression inParentheses(u"\\(([^)]*)\\)"_s);
    // A filter such as "Packets (*.qwk *.rep)" gives the patterns *.qwk and *.rep. Those that
    // match everything are dropped below, as they would make every file a match.
    for (auto it = inParentheses.globalMatch(filter); it.hasNext();)
        patterns += it.next().captured(1).split(u' ', Qt::SkipEmptyParts);
    patterns.removeAll(u"*"_s);
    patterns.removeAll(u"*.*"_s);
    QStringList all;
    QStringList matching;
    QDirIterator it(root_, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all.append(path);
        if (!patterns.isEmpty() && QDir::match(patterns, QFileInfo(path).fileName()))
            matching.append(path);
    }
    // QDirIterator promises no order; sorted lists let the same random sequence pick the same
    // files.
    all.sort();
    matching.sort();
    return matching.isEmpty() || random_.chance(10) ? all : matching;
}

std::optional<QString> SoakDialogs::openFileName(const FileRequest& request) {
    ++questions_;
    if (random_.chance(10))
        return std::nullopt;
    if (random_.chance(3))
        return root_ + u"/puuttuu.qwk"_s;
    const QStringList files = filesFor(request.filter);
    if (files.isEmpty())
        return std::nullopt;
    return random_.pick(files);
}

std::optional<QString> SoakDialogs::saveFileName(const FileRequest& request) {
    ++questions_;
    if (random_.chance(10))
        return std::nullopt;
    const QString out = root_ + u"/tallennetut"_s;
    QDir().mkpath(out);
    // Unlike the folder above, this one is not created here.
    if (random_.chance(3))
        return root_ + u"/ei-kansiota/tiedosto.txt"_s;
    if (random_.chance(20)) {
        const QStringList existing = QDir(out).entryList(QDir::Files, QDir::Name);
        if (!existing.isEmpty())
            return out + u'/' + random_.pick(existing);
    }
    // Only the file name of the proposal is kept, so a path proposed elsewhere still ends up in
    // the soak's folder.
    QString name = QFileInfo(request.proposed).fileName();
    if (name.isEmpty() || random_.chance(30))
        name = u"tiedosto%1.txt"_s.arg(random_.below(20));
    return out + u'/' + name;
}

std::optional<QString> SoakDialogs::folderName(const QString&, const QString&) {
    ++questions_;
    if (random_.chance(20))
        return std::nullopt;
    const QString folder = root_ + u"/kansio%1"_s.arg(random_.below(3));
    QDir().mkpath(folder);
    return folder;
}

} // namespace rilo::soak
