#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace rilo::store {

// A key of the settings store with the default its reader passes.
struct Setting {
    QString section;
    QString key;
    QString fallback;
};

// A stored list: a count key plus numbered keys counted from 0 ("Tags", "Tag0", "Tag1", ...).
struct ListSetting {
    QString section;
    QString countKey;
    QString itemPrefix;
};

// The per-user settings store: string values addressed by section and key, kept in an INI file.
// Every read names a default; writing replaces a value; nothing is ever deleted. Any section
// name round-trips exactly, whatever it holds ("BBS\MikroBitti - MBnet", "/", "\", ä).
class SettingsStore {
public:
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString fileName() const;

    QString get(const QString& section, const QString& key, const QString& fallback) const;
    QString get(const Setting& setting) const;
    // The stored text read as a number the way the old readers did: leading spaces skipped, the
    // decimal number at the start taken; text without a number gives the default's number.
    int getInt(const Setting& setting) const;
    int getInt(const QString& section, const QString& key, int fallback) const;
    // "True", "1", "-1" and any other non-zero number are true; "False", "0" and empty are false.
    bool getFlag(const Setting& setting) const;

    void save(const QString& section, const QString& key, const QString& value);
    void save(const Setting& setting, const QString& value);
    void save(const Setting& setting, int value);
    // Truth values of bar visibility are written "True"/"False".
    void saveTrueFalse(const Setting& setting, bool value);

    QStringList readList(const ListSetting& list) const;
    // Writes the count, then the items 0 to count - 1; keys beyond the new count stay.
    void saveList(const ListSetting& list, const QStringList& items);

    // Writes pending changes to the file; false when the file cannot be written.
    bool sync();

    // Reads a truth value the way the old readers did (see getFlag).
    static bool toFlag(const QString& text);
    // Reads the decimal number at the start of text; nullopt-like false when there is none.
    static bool leadingNumber(const QString& text, int* value);

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace rilo::store
