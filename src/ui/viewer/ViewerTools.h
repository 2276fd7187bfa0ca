#pragma once

#include "compose/MessageSheet.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace rilo::store {
class Dialogs;
class ProcessRunner;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

class ViewerPanel;

// The viewer's tools on the shown message as text: save as, print, save the attachment, copy as
// tagline and find. They read the viewer's fields and change nothing in the session.
class ViewerTools {
public:
    struct Services {
        store::SettingsStore& settings;
        store::Dialogs& dialogs;
        store::ProcessRunner& processRunner;
        // The folder rilo runs from, where the bundled decoder is looked for first.
        QString programFolder;
        std::function<void(const QString&)> openDocument;
        // The print dialog: true when the user chose to print on printer.
        std::function<bool(QPrinter&, QWidget*)> choosePrinter;
    };

    // Dialogs open over the window that widget is in.
    ViewerTools(Services services, ViewerPanel& panel, QWidget* widget);

    // The shown message; bbsName is the session's mail system.
    compose::MessageSheet sheet(const QString& bbsName) const;

    void SaveAs(const QString& bbsName);
    void Print(const QString& bbsName);
    void SaveAttachments();
    void CopyAsTag();
    void Find();

private:
    Services services_;
    ViewerPanel& panel_;
    QWidget* window_;
};

} // namespace rilo::ui
