#pragma once

#include "SecretStore.h"

namespace rilo::transfer {

// The desktop's keyring (Secret Service or KWallet) through QtKeychain. Without a keyring
// nothing is kept: there is no fallback to a plain file.
class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret, QString* whyNot) override;
    void remove(const QString& key) override;
};

} // namespace rilo::transfer
