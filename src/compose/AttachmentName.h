#pragma once

#include <QString>

namespace rilo::compose {

// The file name of an attachment as written in its "begin" line, made safe to create in a
// chosen folder: any drive or folder part, "..", leading dots and control characters are
// removed. A name with nothing left becomes "liite".
QString SafeAttachmentName(const QString& name);

} // namespace rilo::compose
