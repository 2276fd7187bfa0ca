#pragma once

#include "SettingsValues.h"

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::session {

// Where storing stopped; everything stored before the stop stays stored.
enum class SettingsSaveStop {
    None,           // all stored
    DownloadFolder, // the download folder is missing and was not created
    UploadFolder,   // the upload folder is missing and was not created
    BodyMissing,    // the template lacks "@BODY@"; the template and later settings not stored
};

// Stores the values in the dialog's "OK" order: identity and tag lines; the download and upload
// folders readied by prepareTransferFolder (their texts in values change to what is stored,
// even when a later step stops); programs and attachments; quoting; the "@BODY@" check (told
// to the user with the stop icon); the template; the new-mail options; the filter rules in their
// stored form. Stops at the first failed step.
SettingsSaveStop saveSettingsValues(SettingsValues& values, store::SettingsStore& settings,
                                    store::Dialogs& dialogs);

} // namespace rilo::session
