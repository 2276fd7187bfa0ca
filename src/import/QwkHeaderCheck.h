#pragma once

#include <QByteArrayView>

namespace rilo::importer {

// Whether a 128-byte block can be a QWK message header: only digits (and padding) in the message
// number and the block count, a positive block count, and a known status character or a readable
// date. Damaged or foreign bytes almost never pass, so the reader does not invent messages (or
// areas for their conferences) from them.
bool plausibleHeader(QByteArrayView header);

} // namespace rilo::importer
