#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rilo::transfer {

// The password of a login in a ~/.netrc file, the format every FTP client reads: "machine HOST
// login USER password SECRET" entries, with "default" matching any host. Macro definitions
// ("macdef" up to an empty line) are skipped.
class Netrc {
public:
    explicit Netrc(QByteArray content)
        : content_(std::move(content)) {}
    // The file under the given home folder; empty when it is missing or unreadable.
    static Netrc fromHome(const QString& homeFolder);

    // The first entry for host (compared without regard to case) whose login is user, or which
    // names no login; else the "default" entry on the same terms.
    std::optional<QString> password(const QString& host, const QString& user) const;

private:
    QByteArray content_;
};

} // namespace rilo::transfer
