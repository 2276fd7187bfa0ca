#pragma once

#include <QString>

namespace rilo::compose {

// Turns every ASCII letter 13 places on within its own case; everything else (digits, å, ä, ö)
// stays. Applying it twice gives the text back.
QString Rot13(const QString& text);

} // namespace rilo::compose
