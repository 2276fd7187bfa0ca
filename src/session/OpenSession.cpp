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

store::NavigationSet& OpenSession::navigation() {
    if (deferred_) {
        const std::function<store::NavigationSet()> build = std::move(deferred_);
        deferred_ = nullptr;
        navigation_ = build();
        if (deferredPosition_)
            navigation_.moveTo(*deferredPosition_);
        deferredPosition_.reset();
    }
    return navigation_;
}

void OpenSession::deferNavigation(std::function<store::NavigationSet()> build,
                                  std::optional<qint64> position) {
    deferred_ = std::move(build);
    deferredPosition_ = position;
    navigation_ = store::NavigationSet();
}

void OpenSession::replaceNavigation(store::NavigationSet set) {
    deferred_ = nullptr;
    deferredPosition_.reset();
    navigation_ = std::move(set);
}

} // namespace rilo::session
