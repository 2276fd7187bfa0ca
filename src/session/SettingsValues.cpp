#include "SettingsValues.h"

#include "SettingsTexts.h"

#include "import/FilterRule.h"
#include "store/MailAddress.h"
#include "store/SettingsCatalog.h"

namespace rilo::session {

namespace {

namespace settings = store::settings;

// A stored choice outside 0 to count - 1 is read as the setting's default.
int choice(const store::SettingsStore& store, const store::Setting& setting, int count) {
    const int value = store.getInt(setting);
    if (value >= 0 && value < count)
        return value;
    return setting.fallback.toInt();
}

} // namespace

SettingsValues loadSettingsValues(const store::SettingsStore& store, const QString& bbsName,
                                  const QString& proposedFolder) {
    SettingsValues values;
    const QString proposal = store::proposedEmailAddress(store.get(settings::Name), bbsName,
                                                         store.get(settings::MbnetMailDomain));

    values.name = store.get(settings::Name);
    values.sig = store.get(settings::Sig);
    values.aliases = store.get(settings::Aliases);
    values.email = store.get(settings::Email.section, settings::Email.key, proposal);
    values.url = store.get(settings::Url);
    values.tags = store.readList(settings::TagList);

    values.folders[SettingsValues::Download] = store.get(settings::DownloadFolder);
    values.folders[SettingsValues::Upload] = store.get(settings::UploadFolder);
    for (const int box : {SettingsValues::Download, SettingsValues::Upload}) {
        if (values.folders[box].isEmpty())
            values.folders[box] = proposedFolder;
    }
    values.folders[SettingsValues::TerminalProgram] = store.get(settings::Terminal);
    values.folders[SettingsValues::Encoder] = store.get(settings::UUencodeInDialog);
    values.folders[SettingsValues::Decoder] = store.get(settings::UUdecodeInDialog);
    values.attachmentFormat = choice(store, settings::AttachmentFormat, 3);
    values.attachmentSize = store.getInt(settings::AttachmentSize);

    values.quoteType = choice(store, settings::QuoteType, 3);
    values.lineLength = store.getInt(settings::LineLength);
    values.trimLines = store.getInt(settings::TrimQuoteLines) != 0;
    values.addRe = store.getInt(settings::AddRe) != 0;
    values.quoteHeaderType = choice(store, settings::QuoteHeaderType, 3);
    values.quoteHeaderText = store.get(settings::QuoteHeaderText);

    values.format = templateForEditing(store.get(settings::Format));
    values.spellCheck = store.getInt(settings::SpellCheck) != 0;

    values.autoOpen = store.getInt(settings::AutoOpenNewPacketsInDialog) != 0;
    values.deleteOnOpen = store.getInt(settings::DeletePacketsOnOpen) != 0;

    values.useFilters = store.getInt(settings::UseFilters) != 0;
    for (const QString& stored : store.readList(settings::FilterList))
        values.filters += importer::toShownForm(stored);
    return values;
}

} // namespace rilo::session
