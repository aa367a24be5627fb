#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/runtime/export.h"

namespace zx {

// An INI file as the suite reads and writes it: sections and keys compared
// without regard to letter case, values read with a default. A missing or
// unreadable file reads as empty. Writes are kept in memory until
// updateFile(), which replaces the file in one step (a failed write raises
// Error and leaves the file as it was).
class ZXRUNTIME_EXPORT IniFile {
  public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& fileName() const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    void updateFile();

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx
