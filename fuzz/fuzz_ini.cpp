// SPDX-License-Identifier: GPL-2.0-or-later
// INI reading and rewriting: after iniWithValue the written value reads back, every other value
// reads as before, only the key's line is replaced, inserted or appended with its section, and
// writing the same value again changes nothing.
//
// Input: section, key, value and the file, cut at FieldSeparator.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/ini_file.h"
#include "common/text_case.h"

#include <QStringList>

namespace {

constexpr qsizetype MaxValueLength = 2047;
constexpr qsizetype MaxNamesCompared = 24;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString withoutBlanksAround(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A name or value as a file can hold it: no line break, none of `forbidden`, no blanks around.
QString storable(const QByteArray& bytes, const QString& forbidden)
{
    QString text = fromCp1251(bytes);
    text.removeIf([&](QChar c) { return c == u'\r' || c == u'\n' || forbidden.contains(c); });
    return withoutBlanksAround(text);
}

// A key must read as a key line: not empty, and opening neither a section nor a comment.
QString storableKey(const QByteArray& bytes)
{
    const QString key = storable(bytes, QStringLiteral("="));
    if (key.isEmpty() || key.front() == u'[' || key.front() == u';')
        return u'k' + key;
    return key;
}

void appendOnce(QStringList& names, const QString& name)
{
    if (names.size() < MaxNamesCompared && !names.contains(name))
        names.append(name);
}

// Every section and key name the text might hold, found loosely: comparing the values of more
// names than the file really has does no harm.
void collectNames(const QString& text, QStringList& sections, QStringList& keys)
{
    for (const QString& line : splitLines(text)) {
        const QString content = withoutBlanksAround(line);
        if (content.startsWith(u'[')) {
            const qsizetype close = content.indexOf(u']');
            appendOnce(sections, withoutBlanksAround(content.mid(1, close < 0 ? -1 : close - 1)));
        } else if (const qsizetype equals = content.indexOf(u'='); equals >= 0) {
            appendOnce(keys, withoutBlanksAround(content.left(equals)));
        }
    }
}

// The edit replaces at most one line, inserts one, or appends a section header and one line.
bool otherLinesKept(const QStringList& before, const QStringList& after)
{
    const qsizetype n = before.size();
    if (after.size() == n) {
        qsizetype changed = 0;
        for (qsizetype i = 0; i < n; ++i)
            changed += before[i] != after[i];
        return changed <= 1;
    }
    if (after.size() == n + 1) {
        qsizetype i = 0;
        while (i < n && before[i] == after[i])
            ++i;
        return after.mid(i + 1) == before.mid(i);
    }
    return after.size() == n + 2 && after.first(n) == before;
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const QString section = storable(fields.next(), QStringLiteral("]"));
    const QString key = storableKey(fields.next());
    const QString value = storable(fields.next(), {}).left(MaxValueLength);
    const QByteArray file = fields.rest();

    const QByteArray edited = iniWithValue(file, section, key, value);
    const IniFile before = IniFile::fromBytes(file);
    const IniFile after = IniFile::fromBytes(edited);
    FUZZ_CHECK(after.value(section, key) == value);

    QStringList sections {section};
    QStringList keys {key};
    collectNames(fromCp1251(file), sections, keys);
    for (const QString& s : sections) {
        for (const QString& k : keys) {
            const QString old = before.value(s, k);
            FUZZ_CHECK(old.size() <= MaxValueLength && (old.isEmpty() || !isBlank(old.front())));
            if (!(equalsIgnoringCase(s, section) && equalsIgnoringCase(k, key)))
                FUZZ_CHECK(after.value(s, k) == old);
        }
    }

    FUZZ_CHECK(otherLinesKept(splitLines(fromCp1251(file)), splitLines(fromCp1251(edited))));
    FUZZ_CHECK(iniWithValue(edited, section, key, value) == edited);
}

QList<QByteArray> seedInputs()
{
    return {
        joinFields({"Data", "Title", "\xcd\xee\xe2\xfb\xe9", "[Data]\r\nTitle=Old\r\n[1]\r\nName=x\r\n"}),
        joinFields({"MainWindow", "Left", "10", "[Data]\r\nTitle=a"}),
        joinFields({"Dictionaries", "Selected", "x", "[Dictionaries]\r\nCasualWord=Y\r\n\r\n\r\n[Next]\r\nA=1\r\n"}),
        joinFields({"data", "TITLE", " spaced ", "[Data]\nTitle = a \n[DATA]\nTitle=b\n; comment\nTitle=c\n"}),
        joinFields({"S", "k", "v", ""}),
        joinFields({"A", "b", "c", bytesOf("[A]\rb=1\r\0[B]\rb=2")}),
        joinFields({"\xc4\xe0\xed\xed\xfb\xe5", "\xca\xeb\xfe\xf7", QByteArray(2100, 'v'),
                    "[\xe4\xe0\xed\xed\xfb\xe5]\r\n\xea\xcb\xde\xd7=" + QByteArray(2100, 'w') + "\r\n"}),
        joinFields({"Sect", "Key", "", "junk\r\n[Sect\r\n[Sect]x\r\n=empty\r\nKey\r\n[Other]\r\nKey=1"}),
    };
}
