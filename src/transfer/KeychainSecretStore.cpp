#include "KeychainSecretStore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace rilo::transfer {

namespace {

const QString kService = QStringLiteral("rilo");

// QtKeychain's jobs report through a signal; the callers here want the answer at once.
void runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    runToEnd(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString& key, const QString& secret, QString* whyNot) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    runToEnd(job);
    if (job.error() == QKeychain::NoError)
        return true;
    if (whyNot) {
        *whyNot = job.error() == QKeychain::NoBackendAvailable
                      ? QStringLiteral("Työpöydällä ei ole avainnippua (Secret Service tai "
                                       "KWallet), joten salasanaa ei muistettu.")
                      : QStringLiteral("Avainnippu ei ottanut salasanaa talteen (%1), joten "
                                       "salasanaa ei muistettu.")
                            .arg(job.errorString());
    }
    return false;
}

void KeychainSecretStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    runToEnd(job);
}

} // namespace rilo::transfer
