#include "SettingsSaver.h"

#include "SettingsFolders.h"
#include "SettingsTexts.h"

#include "import/FilterRule.h"
#include "store/Dialogs.h"
#include "store/SettingsCatalog.h"

namespace rilo::session {

namespace {

namespace settings = store::settings;

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SettingsSaveStop saveSettingsValues(SettingsValues& values, store::SettingsStore& store,
                                    store::Dialogs& dialogs) {
    store.save(settings::Name, values.name);
    store.save(settings::Aliases, values.aliases);
    store.save(settings::Sig, values.sig);
    store.save(settings::Email, values.email);
    store.save(settings::Url, values.url);
    store.saveList(settings::TagList, values.tags);

    for (const auto box : {SettingsValues::Download, SettingsValues::Upload}) {
        const std::optional<QString> folder = prepareTransferFolder(values.folders[box], dialogs);
        if (!folder) {
            store.sync();
            return box == SettingsValues::Download ? SettingsSaveStop::DownloadFolder
                                                   : SettingsSaveStop::UploadFolder;
        }
        values.folders[box] = *folder;
    }

    store.save(settings::DownloadFolder, values.folders[SettingsValues::Download]);
    store.save(settings::UploadFolder, values.folders[SettingsValues::Upload]);
    store.save(settings::Terminal, values.folders[SettingsValues::TerminalProgram]);
    store.save(settings::UUencodeInDialog, values.folders[SettingsValues::Encoder]);
    store.save(settings::UUdecodeInDialog, values.folders[SettingsValues::Decoder]);
    store.save(settings::AttachmentFormat, values.attachmentFormat);
    store.save(settings::AttachmentSize, values.attachmentSize);

    store.save(settings::QuoteType, values.quoteType);
    store.save(settings::LineLength, values.lineLength);
    store.save(settings::TrimQuoteLines, flag(values.trimLines));
    store.save(settings::AddRe, flag(values.addRe));
    store.save(settings::QuoteHeaderType, values.quoteHeaderType);
    store.save(settings::QuoteHeaderText, values.quoteHeaderText);

    if (!templateHasBody(values.format)) {
        store.sync();
        dialogs.message(missingBodyMessage(), store::Dialogs::Icon::Stop);
        return SettingsSaveStop::BodyMissing;
    }
    store.save(settings::Format, templateForStoring(values.format));
    store.save(settings::SpellCheck, flag(values.spellCheck));

    store.save(settings::AutoOpenNewPacketsInDialog, flag(values.autoOpen));
    store.save(settings::DeletePacketsOnOpen, flag(values.deleteOnOpen));

    QStringList stored;
    for (const QString& shown : values.filters)
        stored += importer::toStoredForm(shown);
    store.saveList(settings::FilterList, stored);
    store.save(settings::UseFilters, flag(values.useFilters));

    store.sync();
    return SettingsSaveStop::None;
}

} // namespace rilo::session
