#pragma once

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace rilo::ui {

// The lines above the message text that list its attachments, one line each with a button that
// removes that attachment. Hidden while there are none.
class AttachmentBar : public QWidget {
    Q_OBJECT

public:
    explicit AttachmentBar(QWidget* parent = nullptr);

    // One caption per attachment, in order; the same list as before changes nothing.
    void setCaptions(const QStringList& captions);

signals:
    // The user asked to remove the attachment at this place of the list.
    void removeRequested(int index);

private:
    QVBoxLayout* rows_;
    QStringList captions_;
};

} // namespace rilo::ui
