// SPDX-License-Identifier: GPL-2.0-or-later
#include "rtf_reader.h"

#include "common/cp1251.h"

#include <QStringList>

#include <cctype>

namespace {

// Decides what character() does with text: Body adds it to the paragraph, FontEntry to a font
// name, ColourTable looks only for ";", and the other two drop it.
enum class Destination { Body, FontTable, FontEntry, ColourTable, Skipped };

struct GroupState {
    Destination destination = Destination::Body;
    RunFormat format;
    int unicodeSkip = 1;
};

// Reads the bytes once from front to back. read() handles groups and passes backslashes to
// controlSymbol, which hands words to controlWord and apply; text from all of them meets in
// character(). The position and result are not reset, so each object serves one read().
class Reader final {
public:
    explicit Reader(const QByteArray& rtf)
        : rtf_(rtf)
    {
    }

    ParsedRtf read()
    {
        if (!rtf_.startsWith("{\\rtf1"))
            return fail("no {\\rtf1 at the start");
        // The handlers called below can only record an error through fail(); this condition is
        // what stops the reading.
        while (pos_ < rtf_.size() && result_.error.isEmpty()) {
            const char c = rtf_[pos_++];
            if (c == '{') {
                // In "{\b x} y" the inner group starts as a copy, \b changes only that copy, and y
                // is not bold.
                GroupState inner = stack_.isEmpty() ? GroupState() : state();
                // Each group directly inside the font table describes one font, as in
                // {\fonttbl{\f0 Arial;}}.
                if (inner.destination == Destination::FontTable)
                    inner.destination = Destination::FontEntry;
                stack_.append(inner);
            } else if (c == '}') {
                if (stack_.isEmpty())
                    return fail("unbalanced }");
                // The destination belongs to the group being closed, so it must be checked before
                // the group is removed.
                if (state().destination == Destination::FontEntry)
                    endFontEntry();
                stack_.removeLast();
                // The outermost group has closed; only line breaks may follow it.
                if (stack_.isEmpty())
                    break;
            } else if (c == '\\') {
                controlSymbol();
            } else if (c != '\r' && c != '\n') {
                character(QChar(QLatin1Char(c)));
            }
        }
        if (!stack_.isEmpty() && result_.error.isEmpty())
            return fail("the file ends inside a group");
        for (qsizetype i = pos_; i < rtf_.size(); ++i) {
            if (rtf_[i] != '\r' && rtf_[i] != '\n')
                return fail("text after the closing }");
        }
        // Text after the last \par still waits in paragraph_. A body ending in \par therefore
        // gives one more paragraph, without runs.
        endParagraph();
        return result_;
    }

private:
    GroupState& state() { return stack_.last(); }

    ParsedRtf fail(const QString& why)
    {
        // The position is where reading stands, which for an unknown control word is already past
        // the word.
        result_.error = QStringLiteral("%1 at byte %2").arg(why).arg(pos_);
        return result_;
    }

    void controlSymbol()
    {
        if (pos_ >= rtf_.size()) {
            fail("the file ends after \\");
            return;
        }
        const char c = rtf_[pos_];
        if (c == '\\' || c == '{' || c == '}') {
            ++pos_;
            character(QChar(QLatin1Char(c)));
        } else if (c == '\'') {
            bool ok = false;
            // `pos_` is on the quote, so the two hex digits follow it and three bytes are consumed
            // in all. The byte is always read as CP1251, whatever \ansicpg said: \'e0 gives "а".
            const int byte = rtf_.mid(pos_ + 1, 2).toInt(&ok, 16);
            if (!ok) {
                fail("bad \\' escape");
                return;
            }
            pos_ += 3;
            character(fromCp1251(QByteArray(1, char(byte)))[0]);
        } else if (c == '*') {
            ++pos_;
            // Drops the text of the whole group, including groups opened inside it. Control words
            // there still go through apply and must be known to it.
            state().destination = Destination::Skipped;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord();
        } else {
            fail(QStringLiteral("unknown control symbol \\%1").arg(QLatin1Char(c)));
        }
    }

    void controlWord()
    {
        const qsizetype start = pos_;
        while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_])))
            ++pos_;
        const QByteArray word = rtf_.mid(start, pos_ - start);
        const qsizetype numberStart = pos_;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-')
            ++pos_;
        while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_])))
            ++pos_;
        const bool hasNumber = pos_ > numberStart;
        const int number = hasNumber ? rtf_.mid(numberStart, pos_ - numberStart).toInt() : 0;
        // One blank after a control word is its delimiter, not text: "\fs24 x" gives the word
        // "fs", the number 24 and the text "x". A second blank would be kept.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ')
            ++pos_;
        apply(word, hasNumber, number);
    }

    void apply(const QByteArray& word, bool hasNumber, int number)
    {
        GroupState& s = state();
        // A style word alone or with a nonzero number switches on, and with 0 off: \b and \b1
        // against \b0.
        const bool on = !hasNumber || number != 0;
        if (word == "ansicpg") {
            result_.codePage = number;
        } else if (word == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            s.destination = Destination::ColourTable;
            result_.colours.clear();
        } else if (word == "f" && s.destination == Destination::FontEntry) {
            // Within a font entry \f sets the number being defined. This branch must stay before
            // the general "f" below, which selects a font for text.
            fontNumber_ = number;
        } else if (word == "fcharset" && s.destination == Destination::FontEntry) {
            // Uses the number from the last \f, so \f has to precede \fcharset in the entry.
            result_.fontCharsets.insert(fontNumber_, number);
        } else if (word == "red" || word == "green" || word == "blue") {
            (word == "red" ? red_ : word == "green" ? green_ : blue_) = number;
            // Marks that the entry has a component, so that black can be told from an empty entry.
            colourOpen_ = true;
        } else if (word == "f") {
            // A number missing from the font table shows up as a face such as "(font 7)".
            s.format.face = result_.fonts.value(number, QStringLiteral("(font %1)").arg(number));
        } else if (word == "fs") {
            // \fs counts half-points: 24 is 12 pt.
            s.format.pointSize = number / 2.0;
        } else if (word == "cf") {
            // A number outside the table yields an invalid colour, the same as the default.
            s.format.colour = result_.colours.value(number);
        } else if (word == "b") {
            s.format.bold = on;
        } else if (word == "i") {
            s.format.italic = on;
        } else if (word == "ul") {
            s.format.underline = on;
        } else if (word == "ulnone") {
            s.format.underline = false;
        } else if (word == "strike") {
            s.format.strikeOut = on;
        } else if (word == "plain") {
            s.format = RunFormat{result_.fonts.value(0), 12, QColor(), false, false, false, false};
        } else if (word == "uc") {
            s.unicodeSkip = number;
        } else if (word == "u") {
            character(QChar(char16_t(number < 0 ? number + 0x10000 : number)));
            skip_ = s.unicodeSkip;
        } else if (word == "par") {
            endParagraph();
        } else if (word == "line") {
            // The line separator keeps the break inside the paragraph.
            character(QChar(0x2028));
        } else if (word == "tab") {
            character(QChar(u'\t'));
        } else if (word == "rtf" || word == "ansi" || word == "deff" || word == "deflang" || word == "fnil"
            || word == "viewkind" || word == "pard") {
        } else {
            // Unknown words are errors rather than ignored, so a word newly used by a writer needs
            // a branch above, even if it has no effect here.
            fail(QStringLiteral("unknown control word \\%1").arg(QString::fromLatin1(word)));
        }
    }

    void character(QChar c)
    {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (state().destination) {
        case Destination::FontEntry:
            fontName_ += c;
            break;
        case Destination::ColourTable:
            // A ";" closes an entry. {\colortbl;\red255\green0\blue0;} gives an invalid colour as
            // entry 0 and red as entry 1. The components return to 0 because an entry may leave
            // some out.
            if (c == u';') {
                result_.colours.append(colourOpen_ ? QColor(red_, green_, blue_) : QColor());
                colourOpen_ = false;
                red_ = green_ = blue_ = 0;
            }
            break;
        case Destination::Body: {
            QList<StyledRun>& runs = paragraph_.runs;
            // A run starts only when the format differs from the last one, so repeating the same
            // setting does not split text.
            if (runs.isEmpty() || runs.last().format != state().format)
                runs.append({QString(), state().format});
            runs.last().text += c;
            break;
        }
        case Destination::FontTable:
        case Destination::Skipped:
            break;
        }
    }

    void endFontEntry()
    {
        if (!fontName_.endsWith(u';'))
            fail("a font name without its ;");
        // "Arial;" is stored as "Arial". An empty name is chopped by 0, since chopped() must not
        // exceed the length.
        result_.fonts.insert(fontNumber_, fontName_.chopped(fontName_.isEmpty() ? 0 : 1));
        fontName_.clear();
    }

    void endParagraph()
    {
        // An empty paragraph gets an empty run to carry its format. When read() makes its last
        // call the stack is empty and there is no state to ask.
        if (paragraph_.runs.isEmpty() && !stack_.isEmpty())
            paragraph_.runs.append({QString(), state().format});
        result_.paragraphs.append(paragraph_);
        paragraph_ = {};
    }

    const QByteArray rtf_;
    qsizetype pos_ = 0;
    QList<GroupState> stack_;
    ParsedRtf result_;
    StyledParagraph paragraph_;
    int skip_ = 0;
    int fontNumber_ = 0;
    QString fontName_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colourOpen_ = false;
};

QString describeFormat(const RunFormat& f)
{
    QString styles;
    if (f.bold)
        styles += u'b';
    if (f.italic)
        styles += u'i';
    if (f.underline)
        styles += u'u';
    if (f.strikeOut)
        styles += u's';
    const QString colour = f.colour.isValid() ? f.colour.name() : QStringLiteral("default");
    // A bold italic run gives "[Arial 12 default bi]". Without styles the blank before "]"
    // remains, which expected strings must include.
    return QStringLiteral("[%1 %2 %3 %4]").arg(f.face).arg(f.pointSize).arg(colour, styles);
}

} // namespace

ParsedRtf parseRtf(const QByteArray& rtf)
{
    return Reader(rtf).read();
}

QString plainText(const QList<StyledParagraph>& paragraphs)
{
    QStringList lines;
    for (const StyledParagraph& paragraph : paragraphs) {
        QString line;
        for (const StyledRun& run : paragraph.runs)
            line += run.text;
        lines.append(line);
    }
    return lines.join(u'\n');
}

QString describeRuns(const QList<StyledParagraph>& paragraphs)
{
    QStringList lines;
    for (const StyledParagraph& paragraph : paragraphs) {
        QList<StyledRun> joined;
        for (const StyledRun& run : paragraph.runs) {
            // Skipped before the comparison, so equal runs on both sides of an empty one are still
            // joined.
            if (run.text.isEmpty())
                continue;
            if (!joined.isEmpty() && joined.last().format == run.format)
                joined.last().text += run.text;
            else
                joined.append(run);
        }
        QString line;
        for (const StyledRun& run : joined)
            line += describeFormat(run.format) + run.text;
        lines.append(line);
    }
    return lines.join(u'\n');
}
