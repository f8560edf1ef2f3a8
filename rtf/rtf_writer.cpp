// SPDX-License-Identifier: GPL-2.0-or-later
#include "rtf/rtf_writer.h"

#include "common/cp1251.h"

#include <QHash>
#include <optional>

namespace {

// Writes styled paragraphs as one RTF document. writeRtf first walks the runs to number their
// fonts and colours, since the header tables stand before the text, then writes the runs in order,
// each preceded only by the control words that differ from the format in force. That format
// carries over from one paragraph to the next, as \par does not reset it. Font names and run text
// both go through appendText and so get the same escaping.
constexpr char hexDigits[] = "0123456789abcdef";

void appendNumber(QByteArray& out, int number)
{
    out += QByteArray::number(number);
}

void appendText(QByteArray& out, const QString& text)
{
    // One CP1251 byte per character, so the encoded text lines up with the original.
    const QByteArray bytes = toCp1251(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += char(unit);
        } else if (unit == '\t') {
            out += "\\tab ";
        } else if (unit == 0x2028 || unit == '\n') {
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else if (byte != '?') {
            // U+0410 is byte 0xC0 in CP1251 and comes out as \'c0. A real question mark was
            // already written as plain ASCII above, so a "?" byte at this point means the
            // character has no CP1251 form.
            out += "\\'";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        } else {
            // A signed 16-bit number; characters beyond the first plane come as their two halves.
            out += "\\u";
            appendNumber(out, static_cast<qint16>(unit));
            out += '?';
        }
    }
}

// Numbers the distinct font names and colours in order of first use. Lookups rely on the
// constructor having seen the same runs that are written later: a name or colour it did not meet
// would come out as 0.
class FormatTables final {
public:
    explicit FormatTables(const QList<StyledParagraph>& paragraphs)
    {
        for (const StyledParagraph& paragraph : paragraphs) {
            for (const StyledRun& run : paragraph.runs) {
                if (!fontIndex_.contains(run.format.face)) {
                    fontIndex_.insert(run.format.face, int(faces_.size()));
                    faces_.append(run.format.face);
                }
                if (run.format.colour.isValid() && !colourIndex_.contains(run.format.colour.rgb())) {
                    colours_.append(run.format.colour);
                    // The size is taken after the append, so the first colour gets 1. Entry 0 is
                    // the empty one made by the ";" that opens the colour table.
                    colourIndex_.insert(run.format.colour.rgb(), int(colours_.size()));
                }
            }
        }
    }

    int font(const QString& face) const { return fontIndex_.value(face); }
    // 0 is the reader's own default colour.
    int colour(const QColor& colour) const { return colour.isValid() ? colourIndex_.value(colour.rgb()) : 0; }

    void appendHeader(QByteArray& out) const
    {
        out += "{\\rtf1\\ansi\\ansicpg1251";
        if (!faces_.isEmpty())
            out += "\\deff0";
        out += "\\deflang1049{\\fonttbl";
        for (qsizetype i = 0; i < faces_.size(); ++i) {
            out += "{\\f";
            appendNumber(out, int(i));
            out += "\\fnil\\fcharset204 ";
            // The name ends at ";", so a face may not hold one.
            appendText(out, QString(faces_[i]).remove(u';'));
            out += ";}";
        }
        out += "}\r\n{\\colortbl ;";
        for (const QColor& colour : colours_) {
            out += "\\red";
            appendNumber(out, colour.red());
            out += "\\green";
            appendNumber(out, colour.green());
            out += "\\blue";
            appendNumber(out, colour.blue());
            out += ';';
        }
        out += "}\r\n\\viewkind4\\uc1\\pard";
    }

private:
    QList<QString> faces_;
    QHash<QString, int> fontIndex_;
    QList<QColor> colours_;
    QHash<QRgb, int> colourIndex_;
};

void appendSwitch(QByteArray& out, const char* word, bool on, const char* off)
{
    out += '\\';
    out += on ? word : off;
}

// Control words for what differs from the format in force, then the space that ends them. Formats
// that differ only below what RTF records write nothing, so no stray space enters the text.
void appendFormatChange(QByteArray& text, const FormatTables& tables, const std::optional<RunFormat>& current,
    const RunFormat& next)
{
    QByteArray out;
    if (!current || current->face != next.face) {
        out += "\\f";
        appendNumber(out, tables.font(next.face));
    }
    // RTF counts sizes in half points: 11.5 becomes 23, and a size of zero or less is raised to 1.
    // Since the rounded values are compared, going from 12 to 12.1 stays at 24 and writes no \fs.
    const int halfPoints = qMax(1, qRound(next.pointSize * 2));
    if (!current || qMax(1, qRound(current->pointSize * 2)) != halfPoints) {
        out += "\\fs";
        appendNumber(out, halfPoints);
    }
    if (!current || tables.colour(current->colour) != tables.colour(next.colour)) {
        out += "\\cf";
        appendNumber(out, tables.colour(next.colour));
    }
    // With no format in force yet the styles count as off, as they are at the start of an RTF
    // document, so a plain first run writes no \b0.
    if ((current ? current->bold : false) != next.bold)
        appendSwitch(out, "b", next.bold, "b0");
    if ((current ? current->italic : false) != next.italic)
        appendSwitch(out, "i", next.italic, "i0");
    if ((current ? current->underline : false) != next.underline)
        appendSwitch(out, "ul", next.underline, "ulnone");
    if ((current ? current->strikeOut : false) != next.strikeOut)
        appendSwitch(out, "strike", next.strikeOut, "strike0");
    // Readers swallow this space as the end of the control word. Without it \b before the text
    // "old" would read as \bold, and \fs24 before "5" as \fs245.
    if (!out.isEmpty())
        text += out + ' ';
}

} // namespace

QByteArray writeRtf(const QList<StyledParagraph>& paragraphs)
{
    const FormatTables tables(paragraphs);
    QByteArray out;
    tables.appendHeader(out);
    std::optional<RunFormat> current;
    bool first = true;
    for (const StyledParagraph& paragraph : paragraphs) {
        // \par goes between paragraphs, so two of them give one \par and no empty paragraph
        // follows the last.
        if (!first)
            out += "\\par\r\n";
        first = false;
        for (const StyledRun& run : paragraph.runs) {
            if (!current || *current != run.format) {
                appendFormatChange(out, tables, current, run.format);
                current = run.format;
            }
            appendText(out, run.text);
        }
    }
    out += "}\r\n";
    return out;
}
