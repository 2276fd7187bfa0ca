#include "Dialogs.h"

#include "Database.h"

namespace rilo::store {

void Dialogs::databaseError(const QString& failed, const DatabaseError& error, Icon icon,
                            const QString& note) {
    const QString reason = error.reason();
    QString text = reason.isEmpty() ? failed + u'.' : failed + QStringLiteral(": ") + reason + u'.';
    if (!note.isEmpty())
        text += QStringLiteral("\n\n") + note;
    detailedMessage(text, error.engineText(), icon);
}

} // namespace rilo::store
