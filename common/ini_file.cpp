// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/ini_file.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/paths.h"
#include "common/text_case.h"
#include "common/text_trim.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>

namespace {

// Looks up and edits section and key text held as CP1251 bytes. The readers and the editor split
// text with forEachLine and classify each line with parseLine, so they agree on what counts as a
// header or a key. IniFile builds a table for repeated lookups, iniValueIn stops as soon as the
// answer is known, and iniWithValue edits by position in the decoded text, leaving other lines
// where they are. A write reads the old bytes, applies the edits in memory and replaces the file
// once. An AppError while reading gives an empty result; while writing it is rethrown as a failure
// to write.
constexpr qsizetype MaxValueLength = 2047;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    return trimmedWhere(text, isBlank);
}

enum class LineKind { Blank, Section, Key, Other };

// The views point into the text given to parseLine, so a caller must copy whatever has to outlive
// that text or a change to it.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    QStringView name;   // section or key name, trimmed
    QStringView value;  // key value, trimmed
};

// "[ Main ] x" is section "Main", since text after the first "]" is ignored, and "a = b=c" is key
// "a" with value "b=c". A line starting with ";", a "[" without "]" and a line without "=" are all
// Other, which readers skip.
ParsedLine parseLine(QStringView line)
{
    const QStringView content = trimmedBlanks(line);
    if (content.isEmpty())
        return {LineKind::Blank, {}, {}};
    if (content.front() == u'[') {
        const qsizetype close = content.indexOf(u']');
        if (close < 0)
            return {};
        return {LineKind::Section, trimmedBlanks(content.sliced(1, close - 1)), {}};
    }
    if (content.front() == u';')
        return {};
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0)
        return {};
    return {LineKind::Key, trimmedBlanks(content.first(equals)),
            trimmedBlanks(content.sliced(equals + 1))};
}

// One line of a text: [start, end) is its content, `next` the start of the following line.
struct LineSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// Lines end at CR LF, CR or LF; the text is characters or CP1251 bytes.
template <class Text, class Visit>
void forEachLine(const Text& text, Visit visit)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype next = end;
        // CR LF is stepped over as one break: "a\r\nb" gives the spans {0, 1, 3} and {3, 4, 4}.
        // Only a last line without a break has next equal to end, which iniWithValue relies on.
        if (next < n)
            next += (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ? 2 : 1;
        if (!visit(LineSpan{start, end, next}))
            return;
        start = next;
    }
}

// qMin keeps first() within the view for short values. The cut applies to reading only;
// iniWithValue stores a longer value whole.
QString cutValue(QStringView value)
{
    return value.first(qMin(value.size(), MaxValueLength)).toString();
}

} // namespace

IniFile IniFile::load(const QString& path)
{
    try {
        return fromBytes(readWhole(path));
    } catch (const AppError&) {
        return {};
    }
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    const QString text = fromCp1251(bytes);
    // Null before the first section and inside a repeated one, so keys there are dropped. It
    // points into sections_, where an insertion can move the values, but the only insertion also
    // reassigns it.
    QHash<QString, QString>* current = nullptr;
    forEachLine(text, [&](const LineSpan& span) {
        const ParsedLine line = parseLine(QStringView(text).sliced(span.start, span.end - span.start));
        if (line.kind == LineKind::Section) {
            const QString name = lowerText(line.name.toString());
            // A repeated section is skipped: its keys never shadow those of the first one.
            current = ini.sections_.contains(name) ? nullptr : &ini.sections_[name];
        } else if (line.kind == LineKind::Key && current != nullptr) {
            const QString name = lowerText(line.name.toString());
            if (!current->contains(name))
                current->insert(name, cutValue(line.value));
        }
        return true;
    });
    return ini;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const auto found = sections_.constFind(lowerText(section));
    if (found == sections_.constEnd())
        return {};
    return found->value(lowerText(key));
}

const IniFile& CachedIniFile::load(const QString& path)
{
    // Size and time are taken before the file is read, so a change made in between shows up as a
    // difference at the next call and causes another read. A missing file has size -1 and an
    // invalid time, so it too is not read again until it appears.
    const QFileInfo info(resolvePath(path));
    const qint64 size = info.isFile() ? info.size() : -1;
    const QDateTime modified = info.isFile() ? info.lastModified() : QDateTime();
    if (path != path_ || size != size_ || modified != modified_) {
        file_ = IniFile::load(path);
        path_ = path;
        size_ = size;
        modified_ = modified;
    }
    // The reference is to the one cached member: the next load with another path or a changed file
    // replaces what it shows.
    return file_;
}

QString iniRead(const QString& path, const QString& section, const QString& key)
{
    try {
        return iniValueIn(readWhole(path), section, key);
    } catch (const AppError&) {
        return {};
    }
}

// Only the first section of a name counts, so the search ends where that section does. Lines are
// converted one by one, as far as the search goes.
QString iniValueIn(const QByteArray& bytes, const QString& section, const QString& key)
{
    bool inSection = false;
    QString found;
    forEachLine(bytes, [&](const LineSpan& span) {
        const QString text = fromCp1251(bytes.sliced(span.start, span.end - span.start));
        const ParsedLine line = parseLine(text);
        if (line.kind == LineKind::Section) {
            // The next header of whatever name ends the search, so a key that is absent from the
            // first matching section is not looked for in a later one.
            if (inSection)
                return false;
            inSection = equalsIgnoringCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && equalsIgnoringCase(line.name, key)) {
            found = cutValue(line.value);
            return false;
        }
        return true;
    });
    return found;
}

QByteArray iniWithValue(const QByteArray& file, const QString& section, const QString& key,
                        const QString& value)
{
    QString text = fromCp1251(file);
    const QString crlf = QStringLiteral("\r\n");

    bool sectionFound = false;
    bool inSection = false;
    // With "[A]\r\nx=1\r\n\r\n[B]\r\n" a new key of A goes in at 10, right after "x=1", so the
    // blank line still separates it from B.
    qsizetype insertAt = -1;  // just after the section's last non-blank line
    bool insertNeedsBreak = false;
    bool keyFound = false;
    LineSpan keyLine;
    QString storedKey;
    forEachLine(text, [&](const LineSpan& span) {
        const ParsedLine line = parseLine(QStringView(text).sliced(span.start, span.end - span.start));
        if (line.kind == LineKind::Section) {
            if (inSection)
                return false;
            if (equalsIgnoringCase(line.name.toString(), section)) {
                sectionFound = inSection = true;
                insertAt = span.next;
                // True only when the header is the text's last line and has no break; the new
                // entry then has to bring one, or it would join the header.
                insertNeedsBreak = span.next == span.end;
            }
            return true;
        }
        if (!inSection)
            return true;
        if (line.kind == LineKind::Key && equalsIgnoringCase(line.name.toString(), key)) {
            keyFound = true;
            keyLine = span;
            // A copy is needed, because line.name views the text that is edited after the loop.
            storedKey = line.name.toString();
            return false;
        }
        // Comments and other unparsed lines also move the insertion point, so a new key lands
        // below them; only blank lines are passed over.
        if (line.kind != LineKind::Blank) {
            insertAt = span.next;
            insertNeedsBreak = span.next == span.end;
        }
        return true;
    });

    if (keyFound) {
        // The stored spelling of the key stays; the line's own break is outside the span.
        text.replace(keyLine.start, keyLine.end - keyLine.start, storedKey + u'=' + value);
    } else if (sectionFound) {
        const QString entry = key + u'=' + value + crlf;
        text.insert(insertAt, insertNeedsBreak ? crlf + entry : entry);
    } else {
        // A last line without a break gets one first, so that the new header starts on a line of
        // its own.
        if (!text.isEmpty() && !text.endsWith(u'\r') && !text.endsWith(u'\n'))
            text += crlf;
        text += u'[' + section + u']' + crlf + key + u'=' + value + crlf;
    }
    return toCp1251(text);
}

void iniWrite(const QString& path, const QString& section, const QString& key, const QString& value)
{
    iniWriteAll(path, {{section, key, value}});
}

void iniWriteAll(const QString& path, const QList<IniValue>& values)
{
    const QString resolved = resolvePath(path);
    // The settings code reports every failure here, a file that cannot be created included, as
    // a failure to write.
    try {
        QByteArray bytes = readForRewrite(resolved);
        // Each edit works on the result of the one before: two keys for a section that does not
        // exist yet create it once, and the second is added to it.
        for (const IniValue& entry : values)
            bytes = iniWithValue(bytes, entry.section, entry.key, entry.value);
        writeFileAtomically(resolved, bytes);
    } catch (const AppError&) {
        // resolvePath gives an empty text for a path with a "." or ".." component; the path as
        // given is then named in the error instead.
        throw AppError::unableToWrite(QDir::toNativeSeparators(resolved.isEmpty() ? path : resolved));
    }
}

bool isYes(const QString& flag)
{
    return flag == QLatin1String("Y");
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}
