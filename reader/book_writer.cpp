// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/book_writer.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/ini_file.h"

namespace {

// Turns descriptors and material texts into CP1251 bytes with CR LF line ends and saves them as
// the files of one module. Values and text lines are first cleaned of whatever the reader would
// take for structure. BookModuleWriter numbers text files by the order of the writeMaterial calls,
// so materials must come in the order of the descriptor given to finish, which is called once they
// are all written.
constexpr qsizetype MaxValueLength = 2047;

QString iniValue(const QString& value)
{
    QString text = value;
    // CR LF is replaced before the single characters, so that a Windows line break gives one blank
    // and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    text = text.trimmed();
    text.truncate(MaxValueLength);
    // The cut can fall just after a blank, which would then stand at the end, so the text is
    // trimmed again.
    return text.trimmed();
}

void appendKey(QString& text, const QString& key, const QString& value)
{
    // With its breaks gone a value stays on its own line and cannot begin another key or section.
    text += key + u'=' + iniValue(value) + QLatin1String("\r\n");
}

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts; here only 0 to 9 count.
    return c >= u'0' && c <= u'9';
}

// "<12>" inside a text line becomes "‹12>", so the only markers of a file are its own.
QString withoutMarkers(const QString& line)
{
    QString result = line;
    qsizetype open = result.indexOf(u'<');
    while (open >= 0) {
        qsizetype end = open + 1;
        while (end < result.size() && isAsciiDigit(result[end]))
            ++end;
        // In "a<12>b" `open` is 1 and `end` stops at 4, on the ">", so the "<" is replaced. "<>"
        // has no digit and "<12" no end, so both stay. One character replaces one, which keeps the
        // positions valid.
        if (end > open + 1 && end < result.size() && result[end] == u'>')
            result[open] = QChar(0x2039);
        open = result.indexOf(u'<', open + 1);
    }
    return result;
}

} // namespace

QByteArray bookDescriptorText(const BookDescriptor& book)
{
    QString text = QStringLiteral("[Data]\r\n");
    appendKey(text, QStringLiteral("Title"), book.title);
    appendKey(text, QStringLiteral("CanonicalBible"), yesNo(book.canonicalBible));
    appendKey(text, QStringLiteral("Apocrypha"), yesNo(book.apocrypha));
    appendKey(text, QStringLiteral("Pictures"), yesNo(book.pictures));
    for (qsizetype i = 0; i < book.materials.size(); ++i) {
        const BookMaterial& material = book.materials[i];
        text += QStringLiteral("\r\n[%1]\r\n").arg(i);
        appendKey(text, QStringLiteral("Name"), material.name);
        appendKey(text, QStringLiteral("Parts"), material.parts);
        appendKey(text, QStringLiteral("ZeroPart"), yesNo(material.zeroPart));
        if (!material.number.isEmpty())
            appendKey(text, QStringLiteral("Number"), material.number);
    }
    return toCp1251(text);
}

QByteArray titleDescriptorText(const QString& title)
{
    QString text = QStringLiteral("[Data]\r\n");
    appendKey(text, QStringLiteral("Title"), title);
    return toCp1251(text);
}

QByteArray materialText(const QList<WrittenPart>& parts)
{
    QString text;
    for (const WrittenPart& part : parts) {
        // The part's own marker does not pass through withoutMarkers, which would spoil it.
        text += chapterMarker(part.label) + QLatin1String("\r\n");
        for (const QString& line : part.lines)
            text += withoutMarkers(line) + QLatin1String("\r\n");
    }
    return toCp1251(text);
}

BookModuleWriter::BookModuleWriter(const QString& folderPath, const QString& folderName)
    : folder_(folderPath.endsWith(u'/') ? folderPath : folderPath + u'/'), folderName_(folderName)
{
}

void BookModuleWriter::writeMaterial(const QList<WrittenPart>& parts)
{
    // The number is used up before the save begins, so after a save of 03.txt that throws, the
    // next call writes 04.txt.
    writeFileAtomically(folder_ + textFileName(materials_++), materialText(parts));
}

void BookModuleWriter::finish(const BookDescriptor& descriptor)
{
    writeFileAtomically(folder_ + folderName_ + QStringLiteral(".ini"), bookDescriptorText(descriptor));
}
