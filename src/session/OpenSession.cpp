#include "OpenSession.h"

namespace rilo::session {

OpenSession::OpenSession(const QString& path)
    : db_(path) {}

store::SessionRecord OpenSession::record() {
    return db_.session();
}

QList<store::AreaRecord> OpenSession::areas() {
    return db_.areas();
}

} // namespace rilo::session
