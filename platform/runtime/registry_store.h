#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/runtime/export.h"

namespace zx {

enum class RegistryValueType { None, String, Integer, Binary };

// The current user's registry, kept in a JSON file in the user's config
// folder (ZX_REGISTRY_FILE names another file). Keys are paths below the
// current user's root such as "ZuVudIvadUri" or "Software\\Varsil"; keys and
// value names compare without regard to letter case, as Windows does. Every
// call reads the file afresh and every write replaces it, so host and module
// see each other's values. Failures raise Error with the registry's message.
class ZXRUNTIME_EXPORT RegistryStore {
  public:
    explicit RegistryStore(QString filePath = defaultFilePath());
    static QString defaultFilePath();
    const QString& filePath() const { return path_; }

    bool keyExists(const QString& key) const;
    // Makes the key current; without canCreate a missing key is not made and
    // the result is false.
    bool openKey(const QString& key, bool canCreate);
    void closeKey() { current_.clear(); }
    const QString& currentKey() const { return current_; }
    bool deleteKey(const QString& key);
    QStringList subKeys(const QString& key) const;

    // Values of the current key.
    bool valueExists(const QString& name) const;
    RegistryValueType valueType(const QString& name) const;
    // A missing value reads as empty; a value of another type raises
    // "Invalid data type for '<name>'".
    QString readString(const QString& name) const;
    int readInteger(const QString& name) const;
    QByteArray readBinary(const QString& name) const;
    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBinary(const QString& name, const QByteArray& value);
    bool deleteValue(const QString& name);

  private:
    QString path_;
    QString current_;
};

}  // namespace zx
