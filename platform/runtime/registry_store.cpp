/*
 * Serves registry calls from one JSON object in which each key is a flat entry named by its full
 * path, so parents and children are related only by the text of their names. A RegistryStore holds
 * just the file path and the current key; openKey sets that key, and the value calls work on it,
 * or on the root when none is open. Lookups go through load and then stored, which finds the
 * spelling in the file. Changes edit the loaded object and hand all of it to save.
 */
#include "platform/runtime/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

// File layout: {"keys": {"<key path>": {"<value name>": {"type": "string",
// "data": ...}}}}; key paths are stored as first written.
const QString kKeys = QStringLiteral("keys");
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");

// Brings a path to the form used for entry names: slashes become backslashes and empty parts
// vanish, so "/Software//Varsil/" turns into "Software\Varsil". The root is the empty string.
// Letter case is left to stored.
QString normalKey(const QString& key) {
    QStringList parts = QString(key)
                            .replace(QLatin1Char('/'), QLatin1Char('\\'))
                            .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// A file that is not ours reads as empty; writing refuses to replace it.
QJsonObject load(const QString& path, bool* damaged = nullptr) {
    if (damaged) {
        *damaged = false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (damaged) {
            *damaged = true;
        }
        return {};
    }
    return document.object().value(kKeys).toObject();
}

// Replaces the whole file, so keys must hold every entry that is to survive. The name in what
// serves only the error messages.
void save(const QString& path, const QJsonObject& keys, const QString& what) {
    bool damaged = false;
    // Callers load without asking for damage and see such a file as empty; this second look is
    // what stops their write from replacing it.
    load(path, &damaged);
    if (damaged) {
        throw Error(QStringLiteral("Failed to set data for '%1': %2 is not a registry file")
                        .arg(what, path));
    }
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The bytes go to a temporary file that takes the place of the old one only on commit, so a
    // failed step leaves the previous registry intact. Permissions are set before the write, so
    // the data is not in the file under wider ones.
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(QJsonObject{{kKeys, keys}}).toJson();
    // Like the user's own registry hive, readable by the user alone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Failed to set data for '%1'").arg(what));
    }
}

// The stored spelling of a key or value name that matches without case.
QString stored(const QJsonObject& object, const QString& name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            return it.key();
        }
    }
    return {};
}

// Reverses typeName; the two must agree on the words, or values already written lose their type.
// An unknown word gives None, so valueExists then reports false.
RegistryValueType typeOf(const QJsonObject& value) {
    const QString type = value.value(kType).toString();
    if (type == QLatin1String("string")) {
        return RegistryValueType::String;
    }
    if (type == QLatin1String("integer")) {
        return RegistryValueType::Integer;
    }
    if (type == QLatin1String("binary")) {
        return RegistryValueType::Binary;
    }
    return RegistryValueType::None;
}

QString typeName(RegistryValueType type) {
    switch (type) {
        case RegistryValueType::String:
            return QStringLiteral("string");
        case RegistryValueType::Integer:
            return QStringLiteral("integer");
        case RegistryValueType::Binary:
            return QStringLiteral("binary");
        case RegistryValueType::None:
            break;
    }
    return QStringLiteral("none");
}

}  // namespace

RegistryStore::RegistryStore(QString filePath) : path_(std::move(filePath)) {}

// An environment variable that is set but empty counts as not set.
QString RegistryStore::defaultFilePath() {
    const QString chosen = qEnvironmentVariable("ZX_REGISTRY_FILE");
    if (!chosen.isEmpty()) {
        return chosen;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/varsil/registry.json");
}

// The root exists even when there is no file yet.
bool RegistryStore::keyExists(const QString& key) const {
    const QString wanted = normalKey(key);
    return wanted.isEmpty() || !stored(load(path_), wanted).isEmpty();
}

// An empty path selects the root. The current key changes only at the end, so it stays as it was
// when the key is missing or when save throws.
bool RegistryStore::openKey(const QString& key, bool canCreate) {
    const QString wanted = normalKey(key);
    QJsonObject keys = load(path_);
    QString name = wanted.isEmpty() ? QString() : stored(keys, wanted);
    if (name.isEmpty() && !wanted.isEmpty()) {
        if (!canCreate) {
            return false;
        }
        // Creating a key creates the keys above it, as the registry does.
        const QStringList parts = wanted.split(QLatin1Char('\\'));
        // For "A\B\C" this adds "A", "A\B" and "A\B\C" where they are missing. Parents already
        // there in another letter case are kept with their values.
        for (qsizetype i = 1; i <= parts.size(); ++i) {
            const QString path = parts.mid(0, i).join(QLatin1Char('\\'));
            if (stored(keys, path).isEmpty()) {
                keys.insert(path, QJsonObject());
            }
        }
        save(path_, keys, wanted);
        name = wanted;
    }
    current_ = name;
    return true;
}

// Removes the key with everything below it. The root cannot be deleted: its name is empty, which
// reads as not found.
bool RegistryStore::deleteKey(const QString& key) {
    const QString wanted = normalKey(key);
    QJsonObject keys = load(path_);
    const QString name = stored(keys, wanted);
    if (name.isEmpty()) {
        return false;
    }
    // The trailing backslash limits the match to real descendants: deleting "A" takes "A\B" but
    // leaves "AB".
    const QString prefix = name + QLatin1Char('\\');
    for (const QString& other : keys.keys()) {
        if (other.compare(name, Qt::CaseInsensitive) == 0 ||
            other.startsWith(prefix, Qt::CaseInsensitive)) {
            keys.remove(other);
        }
    }
    save(path_, keys, wanted);
    if (current_.compare(name, Qt::CaseInsensitive) == 0) {
        current_.clear();
    }
    return true;
}

// Lists direct children by their last name part: with "Software\Varsil" and "Software\Varsil\X"
// stored, "Software" yields only "Varsil". A missing key gives an empty list.
QStringList RegistryStore::subKeys(const QString& key) const {
    const QString wanted = normalKey(key);
    const QString prefix = wanted.isEmpty() ? QString() : wanted + QLatin1Char('\\');
    QStringList out;
    for (const QString& other : load(path_).keys()) {
        if (other.startsWith(prefix, Qt::CaseInsensitive)) {
            const QString rest = other.mid(prefix.size());
            // The empty rest is the root's own entry, which exists once a value has been written
            // there; a backslash marks a deeper descendant.
            if (!rest.isEmpty() && !rest.contains(QLatin1Char('\\'))) {
                out << rest;
            }
        }
    }
    return out;
}

bool RegistryStore::valueExists(const QString& name) const {
    return valueType(name) != RegistryValueType::None;
}

RegistryValueType RegistryStore::valueType(const QString& name) const {
    const QJsonObject keys = load(path_);
    // Values of the root are kept in an entry whose name is the empty string.
    const QJsonObject values = keys.value(stored(keys, current_)).toObject();
    const QString valueName = stored(values, name);
    if (valueName.isEmpty()) {
        return RegistryValueType::None;
    }
    return typeOf(values.value(valueName).toObject());
}

namespace {

// Shared by the three readers. A missing value clears found and returns a null JSON value, which
// the text and binary readers turn into an empty result; a value of another type throws.
QJsonValue readData(const QString& path, const QString& key, const QString& name,
                    RegistryValueType wanted, bool& found) {
    const QJsonObject keys = load(path);
    const QJsonObject values = keys.value(stored(keys, key)).toObject();
    const QString valueName = stored(values, name);
    found = !valueName.isEmpty();
    if (!found) {
        return {};
    }
    const QJsonObject value = values.value(valueName).toObject();
    if (typeOf(value) != wanted) {
        throw Error(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
    return value.value(kData);
}

}  // namespace

QString RegistryStore::readString(const QString& name) const {
    bool found = false;
    return readData(path_, current_, name, RegistryValueType::String, found).toString();
}

int RegistryStore::readInteger(const QString& name) const {
    bool found = false;
    const QJsonValue data = readData(path_, current_, name, RegistryValueType::Integer, found);
    // Any int may be a stored value, so a missing one cannot be signalled by the result and throws
    // instead.
    if (!found) {
        throw Error(QStringLiteral("Failed to get data for '%1'").arg(name));
    }
    return data.toInt();
}

QByteArray RegistryStore::readBinary(const QString& name) const {
    bool found = false;
    // JSON has no type for raw bytes, so they are stored as Base64 text; writeBinary does the
    // reverse.
    return QByteArray::fromBase64(
        readData(path_, current_, name, RegistryValueType::Binary, found).toString().toLatin1());
}

namespace {

// Keeps the spelling of an existing key and value name but replaces the value's whole record, so
// its type may change with the write.
void writeData(const QString& path, const QString& key, const QString& name, RegistryValueType type,
               const QJsonValue& data) {
    QJsonObject keys = load(path);
    QString keyName = stored(keys, key);
    if (keyName.isEmpty()) {
        keyName = key;  // the root, or a key deleted meanwhile: made again
    }
    QJsonObject values = keys.value(keyName).toObject();
    QString valueName = stored(values, name);
    if (valueName.isEmpty()) {
        valueName = name;
    }
    values.insert(valueName, QJsonObject{{kType, typeName(type)}, {kData, data}});
    // The object taken out above is a copy; without putting it back the new value would not reach
    // the file. deleteValue does the same.
    keys.insert(keyName, values);
    save(path, keys, name);
}

}  // namespace

void RegistryStore::writeString(const QString& name, const QString& value) {
    writeData(path_, current_, name, RegistryValueType::String, value);
}

void RegistryStore::writeInteger(const QString& name, int value) {
    writeData(path_, current_, name, RegistryValueType::Integer, value);
}

void RegistryStore::writeBinary(const QString& name, const QByteArray& value) {
    writeData(path_, current_, name, RegistryValueType::Binary,
              QString::fromLatin1(value.toBase64()));
}

bool RegistryStore::deleteValue(const QString& name) {
    QJsonObject keys = load(path_);
    const QString keyName = stored(keys, current_);
    QJsonObject values = keys.value(keyName).toObject();
    const QString valueName = stored(values, name);
    // A missing value returns before save, so the file is not touched.
    if (valueName.isEmpty()) {
        return false;
    }
    values.remove(valueName);
    keys.insert(keyName, values);
    save(path_, keys, name);
    return true;
}

}  // namespace zx
