#pragma once

#include "store/Clock.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"

#include <QString>

#include <functional>

namespace rilo::compose {

// Turns a message template ("@BODY@@CR@@CR@___@APP@ @VER@ ...") into finished text. The codes
// are replaced one after another in a fixed order; a value inserted for one code is expanded by
// the codes that come after it but never by its own or earlier ones, and the body goes in last,
// so nothing the user typed is ever expanded.
class FormatCodeExpander {
public:
    // A random fraction in [0, 1); picks the tagline.
    using RandomFraction = std::function<double()>;

    // Without a random source the program's generator (seeded at start-up) is used.
    FormatCodeExpander(const store::SettingsStore& settings, const store::Clock& clock,
                       RandomFraction random = {});

    // Expands templateText for a message of the given session. body is the value of "@BODY@";
    // recipient the value of "@TO@" (it also chooses the English one-liner when it holds "@").
    // Without a signature, a template line holding only "@SIG@" is left out with its break.
    QString ExpandFormatCodes(const QString& templateText, const QString& body,
                              const QString& recipient, const store::SessionRecord& session) const;

    // The tagline for one expansion: "Tag0" .. "Tag" n-1 drawn at random, empty when "Tags" is
    // 0 or less.
    QString drawTagline() const;

private:
    const store::SettingsStore& settings_;
    const store::Clock& clock_;
    RandomFraction random_;
};

// The program's title and version as the format codes write them.
QString applicationTitle();
QString applicationVersion();

} // namespace rilo::compose
