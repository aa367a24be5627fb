/*
 * Keeps an INI file in memory as a list of sections, each a list of lines that hold both the
 * original text and the parsed key and value. The constructor reads the file once; reads and
 * writes then work on that list, and updateFile puts it back on disk. Lookups take the first
 * section and the first key that match, ignoring case. Saving joins the original text of the
 * lines, so a change to a value must also change that text.
 */
#include "platform/runtime/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/runtime/code_page.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

// One line of the file. Comments, blank lines and anything that is no entry
// are kept as they were, so that a rewrite changes only what was written.
struct Line {
    // The text that is saved, without its line end. Key and value are only the parsed view of it,
    // and writeString sets all three together.
    QString raw;
    QString key;  // empty for a line that is no entry
    QString value;
};

struct Section {
    QString name;
    bool header = false;  // false for the lines before the first section
    QList<Line> lines;
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Removes one matching pair of quotes, so blanks inside them survive the trimming done before. A
// single quote mark or an unequal pair stays.
QString unquoted(QString value) {
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

// A line break inside a key, value or section name would be read back as a separate line, so each
// CR and LF becomes a blank.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

struct IniFile::Impl {
    QString path;
    QList<Section> sections;
    // Stays false for plain ASCII, which is valid in both encodings, so such a file is written in
    // the code page unless new text needs more.
    bool utf8 = false;  // the file was UTF-8 text
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n");

    void load() {
        // The headerless first section is there before the file is opened, so sections.back() is
        // valid for lines ahead of any header and for a missing file.
        sections = {Section{}};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            byteOrderMark = true;
            bytes.remove(0, 3);
        }
        QString text;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString asUtf8 = decoder.decode(bytes);
        // The suite's files are Windows-1252; UTF-8 is taken when it is valid.
        if (!decoder.hasError()) {
            text = asUtf8;
            utf8 = byteOrderMark ||
                   std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
        } else {
            text = fromWindows1252(bytes);
        }
        // One CRLF anywhere keeps CRLF for the whole file, so mixed line ends become uniform on
        // the next save.
        if (!text.contains(QStringLiteral("\r\n")) && text.contains(QLatin1Char('\n'))) {
            lineEnd = QStringLiteral("\n");
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        // The line end after the last line leaves an empty piece. Kept, it would add a blank line
        // at every save, because text() ends each line itself.
        if (!lines.isEmpty() && lines.back().isEmpty()) {
            lines.removeLast();
        }
        for (QString raw : lines) {
            if (raw.endsWith(QLatin1Char('\r'))) {
                raw.chop(1);
            }
            const QString trimmed = raw.trimmed();
            // The name runs to the first ']', so "[ Main ] note" is section "Main" while the raw
            // line keeps the rest. A repeated header starts a Section of its own.
            if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
                Section section;
                section.name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
                section.header = true;
                section.lines.append({raw, QString(), QString()});
                sections.append(section);
                continue;
            }
            Line line{raw, QString(), QString()};
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            // The first '=' divides, so "path=a=b" has key "path" and value "a=b". A line that
            // begins with '=' has no key and is kept as plain text.
            if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#')) &&
                equals > 0) {
                line.key = trimmed.left(equals).trimmed();
                line.value = unquoted(trimmed.mid(equals + 1).trimmed());
            }
            sections.back().lines.append(line);
        }
    }

    // The header test keeps the lines before the first section out of reach, even for an empty
    // name.
    const Section* find(const QString& name) const {
        for (const Section& section : sections) {
            if (section.header && sameName(section.name, name)) {
                return &section;
            }
        }
        return nullptr;
    }

    // Shares the const search; the cast is sound because this object is not const. Adding or
    // removing sections can invalidate the pointer.
    Section* find(const QString& name) {
        return const_cast<Section*>(std::as_const(*this).find(name));
    }

    // With duplicate keys the first one counts. The pointer is good only until the next change to
    // the lists.
    const Line* entry(const QString& sectionName, const QString& key) const {
        const Section* section = find(sectionName);
        if (!section) {
            return nullptr;
        }
        for (const Line& line : section->lines) {
            if (!line.key.isEmpty() && sameName(line.key, key)) {
                return &line;
            }
        }
        return nullptr;
    }

    QString text() const {
        QString out;
        for (const Section& section : sections) {
            for (const Line& line : section.lines) {
                out += line.raw + lineEnd;
            }
        }
        return out;
    }
};

// The path must be set before load() opens it. Later changes on disk are not noticed.
IniFile::IniFile(QString path) : d(std::make_unique<Impl>()) {
    d->path = std::move(path);
    d->load();
}

// Defined here because unique_ptr needs the complete Impl to delete it. Writes not passed to
// updateFile() are lost.
IniFile::~IniFile() = default;

const QString& IniFile::fileName() const {
    return d->path;
}

bool IniFile::sectionExists(const QString& section) const {
    return d->find(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return d->entry(section, key) != nullptr;
}

// Repeated headers are listed once, in file order and with the spelling of the first.
QStringList IniFile::sections() const {
    QStringList out;
    for (const Section& section : d->sections) {
        if (section.header && std::none_of(out.begin(), out.end(), [&](const QString& seen) {
                return sameName(seen, section.name);
            })) {
            out << section.name;
        }
    }
    return out;
}

QStringList IniFile::keys(const QString& sectionName) const {
    QStringList out;
    if (const Section* section = d->find(sectionName)) {
        for (const Line& line : section->lines) {
            if (!line.key.isEmpty() &&
                std::none_of(out.begin(), out.end(),
                             [&](const QString& seen) { return sameName(seen, line.key); })) {
                out << line.key;
            }
        }
    }
    return out;
}

// A key that is present with an empty value gives the empty string, not the default.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Line* line = d->entry(section, key);
    return line ? line->value : def;
}

// Text that is no integer counts as missing: the ConversionError ends here and the caller gets the
// default.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const Line* line = d->entry(section, key);
    if (!line) {
        return def;
    }
    try {
        return textToInt(line->value);
    } catch (const ConversionError&) {
        return def;
    }
}

// Goes through the integer form: any number but 0 is true, and a word such as "true" gives the
// default.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& sectionName, const QString& key, const QString& value) {
    const QString cleanKey = oneLine(key).trimmed();
    const QString cleanValue = oneLine(value);
    Section* section = d->find(sectionName);
    if (!section) {
        Section added;
        added.name = oneLine(sectionName).trimmed();
        added.header = true;
        added.lines.append(
            {QLatin1Char('[') + added.name + QLatin1Char(']'), QString(), QString()});
        d->sections.append(added);
        // The list holds a copy of added, so the pointer must be taken from the list after the
        // append.
        section = &d->sections.back();
    }
    qsizetype lastEntry = -1;
    for (qsizetype i = 0; i < section->lines.size(); ++i) {
        Line& line = section->lines[i];
        if (line.key.isEmpty()) {
            continue;
        }
        if (sameName(line.key, cleanKey)) {
            line.value = cleanValue;
            // The key keeps its spelling from the file, while blanks around '=' and quotes around
            // the old value go.
            line.raw = line.key + QLatin1Char('=') + cleanValue;
            return;
        }
        lastEntry = i;
    }
    // A new key follows the last entry, so comments and blank lines after that entry stay below
    // it.
    qsizetype at = lastEntry + 1;
    if (lastEntry < 0) {
        // After the header and any comment under it, before trailing blanks.
        at = section->lines.size();
        // With "[A]", "; note" and an empty line, at goes from 3 to 2 and the entry lands under
        // the note. The lower limit of 1 keeps it below the header.
        while (at > (section->header ? 1 : 0) && section->lines[at - 1].raw.trimmed().isEmpty()) {
            --at;
        }
    }
    section->lines.insert(at, {cleanKey + QLatin1Char('=') + cleanValue, cleanKey, cleanValue});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes all sections of that name with their comments. The headerless one is spared, so the list
// never becomes empty.
void IniFile::eraseSection(const QString& section) {
    d->sections.removeIf([&](const Section& s) { return s.header && sameName(s.name, section); });
}

// Removes duplicates of the key too; otherwise the next one would come into view as its value.
// Only the first section of that name is searched.
void IniFile::deleteKey(const QString& sectionName, const QString& key) {
    if (Section* section = d->find(sectionName)) {
        section->lines.removeIf(
            [&](const Line& line) { return !line.key.isEmpty() && sameName(line.key, key); });
    }
}

void IniFile::updateFile() {
    const QString text = d->text();
    QByteArray bytes;
    // Windows-1252 as the suite writes it; UTF-8 when the file was UTF-8 or
    // holds a character the code page cannot.
    if (d->utf8 || !fitsWindows1252(text)) {
        if (d->byteOrderMark) {
            bytes = "\xEF\xBB\xBF";
        }
        bytes += text.toUtf8();
    } else {
        bytes = toWindows1252(text);
    }
    QSaveFile file(d->path);
    // Captures the file by reference, so the message holds the error at the time of the call.
    auto fail = [&]() {
        throw Error(
            QStringLiteral("Cannot write file \"%1\". %2").arg(d->path, file.errorString()));
    };
    // Unbuffered, so that a short write shows here and not in a close that
    // would still put the shortened file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw Error(
            QStringLiteral("Cannot create file \"%1\". %2").arg(d->path, file.errorString()));
    }
    // A short count and the -1 of a failed write both differ from the size. Cancelling discards
    // the temporary file, and the existing one stays.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        fail();
    }
    // Only a successful commit puts the new content in place of the old file.
    if (!file.commit()) {
        fail();
    }
}

}  // namespace zx
