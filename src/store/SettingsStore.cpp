#include "SettingsStore.h"

#include <QSettings>

#include <algorithm>
#include <climits>

namespace rilo::store {
namespace {

// QSettings reads "/" and "\" in a group name as nesting. Section names are escaped so that the
// whole name is one group and comes back exactly as written.
QString encodeSection(const QString& section) {
    QString encoded;
    encoded.reserve(section.size());
    for (const QChar ch : section) {
        if (ch == u'%')
            encoded += QStringLiteral("%25");
        else if (ch == u'/')
            encoded += QStringLiteral("%2F");
        else if (ch == u'\\')
            encoded += QStringLiteral("%5C");
        else
            encoded += ch;
    }
    return encoded;
}

QString path(const QString& section, const QString& key) {
    return encodeSection(section) + u'/' + encodeSection(key);
}

} // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    settings_->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() {
    settings_->sync();
}

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

QString SettingsStore::get(const QString& section, const QString& key,
                           const QString& fallback) const {
    const QVariant value = settings_->value(path(section, key));
    if (!value.isValid())
        return fallback;
    // A value written by hand as "a, b" reads back as a list; join it as it was written.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString SettingsStore::get(const Setting& setting) const {
    return get(setting.section, setting.key, setting.fallback);
}

bool SettingsStore::leadingNumber(const QString& text, int* value) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    if (i == digits)
        return false;
    bool ok = false;
    const qlonglong number = QStringView(text).mid(start, i - start).toLongLong(&ok);
    if (!ok)
        return false;
    *value = int(std::clamp<qlonglong>(number, INT_MIN, INT_MAX));
    return true;
}

int SettingsStore::getInt(const QString& section, const QString& key, int fallback) const {
    int value = fallback;
    if (!leadingNumber(get(section, key, QString::number(fallback)), &value))
        return fallback;
    return value;
}

int SettingsStore::getInt(const Setting& setting) const {
    int fallback = 0;
    leadingNumber(setting.fallback, &fallback);
    return getInt(setting.section, setting.key, fallback);
}

bool SettingsStore::toFlag(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    int number = 0;
    return leadingNumber(trimmed, &number) && number != 0;
}

bool SettingsStore::getFlag(const Setting& setting) const {
    return toFlag(get(setting));
}

void SettingsStore::save(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(path(section, key), value);
}

void SettingsStore::save(const Setting& setting, const QString& value) {
    save(setting.section, setting.key, value);
}

void SettingsStore::save(const Setting& setting, int value) {
    save(setting.section, setting.key, QString::number(value));
}

void SettingsStore::saveTrueFalse(const Setting& setting, bool value) {
    save(setting, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QStringList SettingsStore::readList(const ListSetting& list) const {
    // A count damaged by hand could ask for billions of keys; no list of ours is that long.
    constexpr int kMaxItems = 65536;
    const int count = std::clamp(getInt(list.section, list.countKey, 0), 0, kMaxItems);
    QStringList items;
    for (int n = 0; n < count; ++n)
        items.append(get(list.section, list.itemPrefix + QString::number(n), QString()));
    return items;
}

void SettingsStore::saveList(const ListSetting& list, const QStringList& items) {
    save(list.section, list.countKey, QString::number(items.size()));
    for (qsizetype n = 0; n < items.size(); ++n)
        save(list.section, list.itemPrefix + QString::number(n), items[n]);
}

bool SettingsStore::sync() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace rilo::store
