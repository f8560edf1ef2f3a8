// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/markup_renderer.h"

#include <QHash>
#include <QPair>

namespace {

// QChar::isSpace() is also true for the no-break space and the narrow no-break space. They are
// excepted here so that LineBuffer keeps them as ordinary characters and does not fold them.
bool isCollapsedSpace(QChar c)
{
    return c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F);
}

// Accepts ASCII digits only, where QChar::isDigit() would take the digits of other scripts too. An
// empty text is not a number, so "WH" with nothing after it fails.
bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// An element's name in small letters, as its frame keeps it. The names that most texts are made
// of are shared rather than allocated for every element (a Bible has a "w" for each word).
QString elementName(QStringView name)
{
    // The table is built once, and returning an entry shares its data instead of copying the text.
    // Entries must be in small letters, because roleOf() compares names exactly.
    static const QString common[] = {QStringLiteral("w"), QStringLiteral("transchange"), QStringLiteral("div"), QStringLiteral("note"),
                                     QStringLiteral("reference"), QStringLiteral("divinename"), QStringLiteral("l"), QStringLiteral("q")};
    for (const QString& known : common) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    return name.toString().toLower();
}

} // namespace

// Takes the headings before the first body line and stops there; verseLine() skips exactly the
// same lines, so the two together cover a verse without repeating anything.
QStringList leadingHeadings(const RenderedText& text)
{
    QStringList headings;
    for (const RenderedLine& line : text.lines) {
        if (!line.heading)
            break;
        headings.append(line.text);
    }
    return headings;
}

// Headings after the first body line are joined in like ordinary text: heading A, line b, heading
// C, line d gives "b C d".
QString verseLine(const RenderedText& text)
{
    QStringList parts;
    qsizetype i = 0;
    while (i < text.lines.size() && text.lines[i].heading)
        ++i;
    for (; i < text.lines.size(); ++i)
        parts.append(text.lines[i].text);
    return parts.join(u' ');
}

QStringList proseLines(const RenderedText& text)
{
    QStringList lines;
    for (const RenderedLine& line : text.lines)
        lines.append(line.text);
    return lines;
}

bool hasBody(const RenderedText& text)
{
    for (const RenderedLine& line : text.lines) {
        if (!line.heading)
            return true;
    }
    return false;
}

// A blank is not written when it is met but remembered in `space`, and goes in before the next
// visible character. The flag outlives the call, so "a " followed by "\n b" gives "a b", and a
// line gets no trailing blank.
void MarkupRenderer::LineBuffer::append(QStringView chunk)
{
    qsizetype i = 0;
    while (i < chunk.size()) {
        const QChar c = chunk[i];
        if (isCollapsedSpace(c)) {
            if (!text.isEmpty())
                space = true;
            ++i;
            continue;
        }
        if (space) {
            // A soft break marks the place where a note was taken out. It becomes a blank only
            // between characters that would run together: "earth", note, "and" gives "earth and",
            // while "earth", note, "," gives "earth,".
            text += u' ';
        } else if (softBreak && !text.isEmpty() && (text.back().isLetterOrNumber() || text.back() == u']')
                   && c.isLetterOrNumber()) {
            text += u' ';
        }
        space = false;
        softBreak = false;
        // The run up to the next blank goes in at once.
        qsizetype end = i + 1;
        while (end < chunk.size() && !isCollapsedSpace(chunk[end]))
            ++end;
        text.append(chunk.sliced(i, end - i));
        i = end;
    }
}

QString MarkupRenderer::LineBuffer::take()
{
    // The string is cleared after the move because a moved-from string has no guaranteed content.
    // A blank still pending is dropped with it.
    QString result = std::move(text);
    text.clear();
    space = false;
    softBreak = false;
    return result;
}

MarkupRenderer::MarkupRenderer(Markup markup, NotesMode notes) : markup_(markup), notes_(notes)
{
}

void MarkupRenderer::setTarget(RenderedText* target, Layout layout)
{
    // The line in progress is closed while the old target is still set, so its text goes there and
    // not to the new one. Open frames and depths are kept: an element may start in one verse and
    // end in the next.
    endLine();
    target_ = target;
    layout_ = layout;
}

void MarkupRenderer::endLine()
{
    // The buffer is emptied even without a target, so text gathered for nobody cannot leak into
    // the next one. Empty lines are not stored, which lets breaks follow each other freely.
    QString text = line_.take();
    if (!text.isEmpty() && target_)
        target_->lines.append({std::move(text), false});
}

// Elements still open are closed from the innermost out, as if their end tags had come, so an
// unclosed note or title still yields its text. The last line is stored after that.
void MarkupRenderer::finish()
{
    while (!frames_.isEmpty()) {
        Frame frame = frames_.takeLast();
        closeFrame(frame);
    }
    endLine();
}

// Expects the name in small letters, as elementName() gives it. The role decides what both the
// start and the end of the element do, so a new tag usually needs only an entry here.
MarkupRenderer::Role MarkupRenderer::roleOf(QStringView name, const ElementAttributes& attributes) const
{
    const auto is = [&](const char* candidate) { return name == QLatin1StringView(candidate); };
    const auto isAnyOf = [&](std::initializer_list<const char*> candidates) {
        for (const char* candidate : candidates) {
            if (is(candidate))
                return true;
        }
        return false;
    };

    switch (markup_) {
    case Markup::Osis:
        if (isAnyOf({"note", "rdg"}))
            return Role::Note;
        // Inside a note, a reference of the type "annotateRef" is dropped with its text; any other
        // reference keeps its text in the flow.
        if (is("reference"))
            return noteDepth_ > 0 && attributes.value(QLatin1StringView("type")) == QLatin1String("annotateRef")
                       ? Role::Drop
                       : Role::Plain;
        if (is("title"))
            return Role::Title;
        if (is("w"))
            return Role::Word;
        if (is("q"))
            return Role::Quote;
        if (is("div"))
            return attributes.value(QLatin1StringView("type")) == QLatin1String("x-milestone") ? Role::Plain : Role::Break;
        if (is("milestone")) {
            const QString type = attributes.value(QLatin1StringView("type"));
            return (type == QLatin1String("x-p") || type == QLatin1String("line") || type == QLatin1String("x-extra-p")
                    || type == QLatin1String("pb"))
                       ? Role::Break
                       : Role::Plain;
        }
        if (isAnyOf({"lb", "l", "lg", "p", "item", "list", "row", "table", "head", "closer", "salute", "signed"}))
            return Role::Break;
        if (is("cell"))
            return Role::Cell;
        if (isAnyOf({"header", "work", "figure", "index"}))
            return Role::Drop;
        return Role::Plain;
    // GBF shares these names because feedGbfTag() turns its tags into "note", "title", "br" and
    // "sync" before they get here.
    case Markup::ThML:
    case Markup::Gbf:
        if (is("note"))
            return Role::Note;
        if (is("sync"))
            return attributes.value(QLatin1StringView("type")).compare(QLatin1String("Strongs"), Qt::CaseInsensitive) == 0
                       ? Role::Strong
                       : Role::Plain;
        // Has to come before the list of breaks, which also holds "div" and would otherwise claim
        // a section heading.
        if (is("div") && attributes.value(QLatin1StringView("class")) == QLatin1String("sechead"))
            return Role::Title;
        if (isAnyOf({"h1", "h2", "h3", "h4", "h5", "h6", "title"}))
            return Role::Title;
        if (isAnyOf({"br", "p", "div", "tr", "li", "ul", "ol", "table", "center", "blockquote", "pb"}))
            return Role::Break;
        if (isAnyOf({"td", "th"}))
            return Role::Cell;
        if (isAnyOf({"img", "script", "style"}))
            return Role::Drop;
        return Role::Plain;
    case Markup::Tei:
        if (is("note"))
            return Role::Note;
        if (isAnyOf({"title", "head"}))
            return Role::Title;
        if (isAnyOf({"lb", "p", "list", "item", "sense", "lg", "l"}))
            return Role::Break;
        return Role::Plain;
    case Markup::Zefania:
        if (isAnyOf({"note", "remark"}))
            return Role::Note;
        if (is("gr"))
            return Role::Word;
        if (is("br"))
            return Role::Break;
        if (is("xref"))
            return Role::Drop;
        if (is("caption"))
            return Role::Title;
        return Role::Plain;
    case Markup::Plain:
        return Role::Plain;
    }
    return Role::Plain;
}

QStringList MarkupRenderer::strongNumbers(QStringView name, const ElementAttributes& attributes) const
{
    QStringList numbers;
    const auto add = [&](QStringView number) {
        if (number.isEmpty())
            return;
        // A bare number takes the letter of the current lexicon: with "H" set, "1234" becomes
        // "H1234", while "G25" is kept as it is.
        numbers.append(isDigits(number) ? strongLexicon_ + number.toString() : number.toString());
    };
    if (markup_ == Markup::Osis && name == QLatin1StringView("w")) {
        const QString lemma = attributes.value(QLatin1StringView("lemma"));
        // A lemma may mix several vocabularies; only tokens with the "strong:" prefix, seven
        // characters long, are taken. The string is held in a local because the tokens are views
        // into it.
        for (const QStringView token : QStringView(lemma).split(u' ', Qt::SkipEmptyParts)) {
            if (token.startsWith(QLatin1StringView("strong:")))
                add(token.sliced(7));
        }
    } else if (markup_ == Markup::Zefania) {
        const QString value = attributes.value(QLatin1StringView("str"));
        for (const QStringView token : QStringView(value).split(u' ', Qt::SkipEmptyParts))
            add(token);
    } else {
        add(attributes.value(QLatin1StringView("value")).trimmed());
    }
    return numbers;
}

void MarkupRenderer::addStrongs(const QString& word, const QStringList& numbers)
{
    // Numbers are written only into the running text of a target: those inside notes or dropped
    // elements are left out.
    if (notes_ != NotesMode::Keep || !target_ || dropDepth_ > 0 || noteDepth_ > 0 || numbers.isEmpty())
        return;
    if (layout_ == Layout::Verse) {
        // The word was gathered raw, with the line breaks of the source, so it is simplified
        // first. "God" with H430 is stored as the note "God H430"; without a word the numbers
        // stand alone.
        const QString shownWord = word.simplified();
        target_->notes.append(shownWord.isEmpty() ? numbers.join(u' ') : shownWord + u' ' + numbers.join(u' '));
    } else {
        line_.space = true;
        line_.append(QString(u'[' + numbers.join(u' ') + u']'));
    }
}

// Finds the word that a following Strong's tag belongs to: steps back over closing punctuation,
// then over letters, digits, apostrophes and hyphens. "In the beginning," gives "beginning"; a
// line without letters or digits gives an empty text.
QString MarkupRenderer::lastWord() const
{
    const QString& text = line_.text;
    qsizetype end = text.size();
    while (end > 0 && !text[end - 1].isLetterOrNumber())
        --end;
    qsizetype start = end;
    while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == u'\'' || text[start - 1] == u'-'))
        --start;
    return text.mid(start, end - start);
}

void MarkupRenderer::startElement(QStringView name, const ElementAttributes& attributes)
{
    Frame frame;
    // The role is worked out once and kept in the frame, since the end tag carries no attributes
    // and must undo exactly what the start did, the depth counters above all.
    frame.name = elementName(name);
    frame.role = roleOf(frame.name, attributes);
    switch (frame.role) {
    case Role::Drop:
        ++dropDepth_;
        break;
    case Role::Note:
        ++noteDepth_;
        break;
    case Role::Title:
        ++titleDepth_;
        break;
    case Role::Word:
        // Strong's numbers are only ever written with the notes.
        if (notes_ == NotesMode::Keep)
            frame.strongs = strongNumbers(frame.name, attributes);
        break;
    case Role::Quote:
        frame.marker = attributes.value(QLatin1StringView("marker"));
        // The frame is not on the stack yet, so the marker does not count as content of its own
        // quote. closeFrame() relies on this to tell an empty quote element from one with text.
        insertText(frame.marker);
        break;
    case Role::Break:
        // A break element breaks at its start and at its end; as endLine() skips empty lines,
        // "<p>a</p><p>b</p>" still gives just two lines.
        breakLine();
        break;
    case Role::Strong:
        // This tag follows the word it describes, so the word is read back from the line, not
        // collected in a frame.
        if (notes_ == NotesMode::Keep)
            addStrongs(lastWord(), strongNumbers(frame.name, attributes));
        break;
    case Role::Plain:
    case Role::Cell:
        break;
    }
    frames_.append(std::move(frame));
}

void MarkupRenderer::endElement(QStringView name)
{
    // Looks for the innermost open element of that name and closes everything opened inside it as
    // well. In "<b><i>x</b></i>" the first end tag closes both, and the second finds no match and
    // is ignored.
    qsizetype match = frames_.size() - 1;
    while (match >= 0 && frames_[match].name.compare(name, Qt::CaseInsensitive) != 0)
        --match;
    if (match < 0)
        return;
    while (frames_.size() > match) {
        Frame frame = frames_.takeLast();
        closeFrame(frame);
    }
}

// The frame has already left the stack when this runs, so text inserted from here is not credited
// to it.
void MarkupRenderer::closeFrame(Frame& frame)
{
    switch (frame.role) {
    case Role::Drop:
        --dropDepth_;
        break;
    case Role::Note:
        // Only the outermost note is emitted; the text of nested ones has gone into the same
        // buffer.
        if (--noteDepth_ == 0) {
            const QString note = note_.take();
            if (notes_ == NotesMode::Keep && !note.isEmpty() && target_ && dropDepth_ == 0) {
                if (layout_ == Layout::Verse) {
                    target_->notes.append(note);
                } else {
                    line_.space = !line_.text.isEmpty();
                    line_.append(QString(u'[' + note + u']'));
                }
            }
            // Set for dropped notes too, so that the words on both sides of a note stay apart in
            // either mode.
            line_.softBreak = true;
        }
        break;
    case Role::Title:
        // Text before the heading is closed as a line of its own first, which keeps the order of
        // the source. For a title inside a note the text went to the note's buffer, so nothing is
        // left here to store.
        if (--titleDepth_ == 0) {
            const QString title = title_.take();
            if (!title.isEmpty() && target_ && dropDepth_ == 0 && noteDepth_ == 0) {
                endLine();
                target_->lines.append({title, true});
            }
        }
        break;
    case Role::Word:
        // Written at the end of the element because only then is its word complete; in verses the
        // pair goes to the notes, in prose the numbers follow the word in brackets.
        addStrongs(frame.word, frame.strongs);
        break;
    case Role::Quote:
        // A quote with text gets its marker at both ends, but an empty element, which marks one
        // end of a quote only, gets it once: "<q marker='x'/>" gives "x" and not "xx".
        if (frame.hadContent)
            insertText(frame.marker);
        break;
    case Role::Break:
        breakLine();
        break;
    case Role::Cell:
        // Keeps neighbouring cells apart, so "<td>a</td><td>b</td>" reads "a b"; at the start of a
        // line no blank is wanted.
        if (!line_.text.isEmpty())
            line_.space = true;
        break;
    case Role::Plain:
    case Role::Strong:
        break;
    }
}

// Inside a title or a note a break is only a blank.
void MarkupRenderer::breakLine()
{
    // Notes are tested before titles, in the same order as in insertText(), so the blank lands in
    // the buffer that receives the text.
    if (noteDepth_ > 0)
        note_.space = !note_.text.isEmpty();
    else if (titleDepth_ > 0)
        title_.space = !title_.text.isEmpty();
    else
        endLine();
}

void MarkupRenderer::characters(QStringView text)
{
    insertText(text);
}

void MarkupRenderer::insertText(QStringView text)
{
    // Without a target, text is thrown away, so setTarget() must come before any text that is to
    // be kept.
    if (text.isEmpty() || dropDepth_ > 0 || !target_)
        return;
    for (Frame& frame : frames_)
        frame.hadContent = true;
    // A note's text stops here: it reaches neither the line nor the word of an enclosing element,
    // so a note inside a word does not show up in its Strong's entry.
    if (noteDepth_ > 0) {
        if (notes_ == NotesMode::Keep)
            note_.append(text);
        return;
    }
    // The text goes to the innermost open word as well as to the line. Without notes no word is
    // needed, and the loop does not run.
    for (qsizetype i = frames_.size() - 1; i >= 0 && notes_ == NotesMode::Keep; --i) {
        if (frames_[i].role == Role::Word) {
            frames_[i].word += text;
            break;
        }
    }
    if (titleDepth_ > 0)
        title_.append(text);
    else
        line_.append(text);
}

// ---- fragments -------------------------------------------------------------------------------

namespace {

QString decodeEntities(QStringView text);

// Views into the fragment, decoded only when asked for: most attributes are never read.
class FragmentAttributes final : public ElementAttributes {
public:
    // These views point into the fragment, so it must outlive them. Names are compared with their
    // case, the first of two equal names wins, and a missing attribute reads the same as an empty
    // one.
    QList<QPair<QStringView, QStringView>> values;

    QString value(QLatin1StringView name) const override
    {
        for (const auto& [key, value] : values) {
            if (key == name)
                return decodeEntities(value);
        }
        return {};
    }
};

const QHash<QString, QString>& namedEntities()
{
    static const QHash<QString, QString> entities = {
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},       {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar(0x00A0))},
        {QStringLiteral("mdash"), QString(QChar(0x2014))}, {QStringLiteral("ndash"), QString(QChar(0x2013))},
        {QStringLiteral("lsquo"), QString(QChar(0x2018))}, {QStringLiteral("rsquo"), QString(QChar(0x2019))},
        {QStringLiteral("ldquo"), QString(QChar(0x201C))}, {QStringLiteral("rdquo"), QString(QChar(0x201D))},
        {QStringLiteral("hellip"), QString(QChar(0x2026))}, {QStringLiteral("laquo"), QString(QChar(0x00AB))},
        {QStringLiteral("raquo"), QString(QChar(0x00BB))}, {QStringLiteral("shy"), QString(QChar(0x00AD))},
        {QStringLiteral("copy"), QString(QChar(0x00A9))},  {QStringLiteral("deg"), QString(QChar(0x00B0))},
        {QStringLiteral("middot"), QString(QChar(0x00B7))}, {QStringLiteral("sect"), QString(QChar(0x00A7))},
        {QStringLiteral("para"), QString(QChar(0x00B6))},  {QStringLiteral("times"), QString(QChar(0x00D7))},
    };
    return entities;
}

// Decodes character and entity references; an unknown or broken one stays as written.
QString decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const qsizetype semicolon = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // An ampersand counts as a reference only when a semicolon follows within 12 characters;
        // "&#x10FFFF;" needs 9. Otherwise it is plain text, as in "bread & wine".
        if (semicolon < 0 || semicolon - i > 12) {
            result += c;
            ++i;
            continue;
        }
        const QStringView name = text.sliced(i + 1, semicolon - i - 1);
        QString decoded;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // Both notations are read: "&#x41;" and "&#65;" give "A". Zero, numbers past the last
            // Unicode code point and broken digits leave the result empty, and the reference stays
            // as written.
            const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.sliced(2).toUInt(&ok, 16)
                                                                                      : name.sliced(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c32 = code;
                decoded = QString::fromUcs4(&c32, 1);
            }
        } else {
            decoded = namedEntities().value(name.toString());
        }
        if (decoded.isEmpty()) {
            // Only the ampersand is copied and reading goes on right behind it, so a reference
            // close by is still found: "&foo;&amp;" gives "&foo;&".
            result += c;
            ++i;
            continue;
        }
        result += decoded;
        // Decoded text is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = semicolon + 1;
    }
    return result;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

// The name and attributes are views into the fragment that the tag was parsed from, so a tag must
// not outlive it.
struct Tag {
    QStringView name;
    bool closing = false;
    bool empty = false;
    FragmentAttributes attributes;
};

// Takes the text between the angle brackets, without them. For "w lemma='a'/" it gives the name
// "w", one attribute and the empty mark.
Tag parseTag(QStringView inside)
{
    Tag tag;
    qsizetype i = 0;
    if (i < inside.size() && inside[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < inside.size() && isNameChar(inside[i]))
        ++i;
    tag.name = inside.sliced(nameStart, i - nameStart);
    qsizetype end = inside.size();
    // The comparison with `i` keeps a lone "/" from being read as both a closing and an empty tag.
    // Shortening `end` keeps the slash out of the last unquoted value.
    if (end > i && inside[end - 1] == u'/') {
        tag.empty = true;
        --end;
    }
    while (i < end) {
        while (i < end && inside[i].isSpace())
            ++i;
        const qsizetype keyStart = i;
        while (i < end && isNameChar(inside[i]))
            ++i;
        const QStringView key = inside.sliced(keyStart, i - keyStart);
        // A character that cannot be part of a name is stepped over; without this the loop would
        // stay on it forever.
        if (key.isEmpty()) {
            ++i;
            continue;
        }
        while (i < end && inside[i].isSpace())
            ++i;
        // Stays empty for an attribute without "=", such as "nowrap", which is still recorded
        // under its name.
        QStringView value;
        if (i < end && inside[i] == u'=') {
            ++i;
            while (i < end && inside[i].isSpace())
                ++i;
            if (i < end && (inside[i] == u'"' || inside[i] == u'\'')) {
                const QChar quote = inside[i++];
                const qsizetype valueStart = i;
                while (i < end && inside[i] != quote)
                    ++i;
                value = inside.sliced(valueStart, i - valueStart);
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < end && !inside[i].isSpace())
                    ++i;
                value = inside.sliced(valueStart, i - valueStart);
            }
        }
        tag.attributes.values.append({key, value});
    }
    return tag;
}

// The end of the tag that opens at `open`: the ">" outside quoted values, or -1.
qsizetype tagEnd(QStringView text, qsizetype open)
{
    QChar quote;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // Within quotes only the matching quote matters, so the ">" in "<w gloss='a>b'>" does not
        // end the tag.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        } else if (c == u'<') {
            // Another "<" before any ">" means that the first was no tag but a sign in the text,
            // as in "a < b <i>"; renderFragment() then writes it out.
            return -1;
        }
    }
    return -1;
}

// GBF tags are two capitals for a start and a capital and a small letter for an end ("RF" ...
// "Rf" around a footnote); Strong's numbers are "WH1234" or "WG1234".
void feedGbfTag(MarkupRenderer& renderer, QStringView name)
{
    const auto emptyElement = [&](QStringView element, const FragmentAttributes& attributes) {
        renderer.startElement(element, attributes);
        renderer.endElement(element);
    };
    const FragmentAttributes none;
    // Tags not named in this chain are ignored, while the text around them still goes through.
    if (name == u"RF")
        renderer.startElement(u"note", none);
    else if (name == u"Rf")
        renderer.endElement(u"note");
    else if (name == u"TS" || name == u"TH")
        renderer.startElement(u"title", none);
    else if (name == u"Ts" || name == u"Th")
        renderer.endElement(u"title");
    else if (name == u"CM" || name == u"CL")
        emptyElement(u"br", none);
    else if (name.size() > 2 && name[0] == u'W' && (name[1] == u'H' || name[1] == u'G') && isDigits(name.sliced(2))) {
        FragmentAttributes strong;
        // Dropping the "W" leaves "H1234", which already has its lexicon letter, so
        // strongNumbers() adds none. The type "Strongs" is what makes roleOf() treat the element
        // as a number.
        strong.values = {{u"type", u"Strongs"}, {u"value", name.sliced(1)}};
        emptyElement(u"sync", strong);
    }
}

} // namespace

RenderedText renderFragment(QStringView fragment, Markup markup, NotesMode notes, Layout layout, QChar strongLexicon)
{
    RenderedText result;
    MarkupRenderer renderer(markup == Markup::Gbf ? Markup::ThML : markup, notes);
    renderer.setStrongLexicon(strongLexicon);
    // Without a target the renderer discards what it is fed, so this comes before the loop.
    renderer.setTarget(&result, layout);

    qsizetype i = 0;
    const qsizetype n = fragment.size();
    while (i < n) {
        const qsizetype open = fragment.indexOf(u'<', i);
        const qsizetype textEnd = open < 0 ? n : open;
        if (textEnd > i) {
            const QStringView text = fragment.sliced(i, textEnd - i);
            if (text.contains(u'&'))
                renderer.characters(decodeEntities(text));
            else
                renderer.characters(text);
        }
        if (open < 0)
            break;
        if (fragment.sliced(open).startsWith(u"<!--")) {
            const qsizetype close = fragment.indexOf(u"-->", open + 4);
            // A comment that is never closed swallows the rest of the fragment.
            i = close < 0 ? n : close + 3;
            continue;
        }
        if (fragment.sliced(open).startsWith(u"<![CDATA[")) {
            const qsizetype close = fragment.indexOf(u"]]>", open + 9);
            // The content of a CDATA section goes in without decoding, so "&amp;" stays as it is
            // there. An unclosed section runs to the end of the fragment as text.
            renderer.characters(fragment.sliced(open + 9, (close < 0 ? n : close) - open - 9));
            i = close < 0 ? n : close + 3;
            continue;
        }
        const qsizetype close = tagEnd(fragment, open);
        if (close < 0) {
            // What does not form a tag is kept as a plain "<", and reading resumes at the
            // character after it.
            renderer.characters(u"<");
            i = open + 1;
            continue;
        }
        // Set before the tests below, which skip declarations, processing instructions and
        // nameless tags with `continue` and would otherwise meet the same tag again.
        i = close + 1;
        const QStringView inside = fragment.sliced(open + 1, close - open - 1);
        if (inside.isEmpty() || inside[0] == u'?' || inside[0] == u'!')
            continue;
        const Tag tag = parseTag(inside);
        if (tag.name.isEmpty())
            continue;
        if (markup == Markup::Gbf) {
            feedGbfTag(renderer, tag.name);
        } else if (tag.closing) {
            renderer.endElement(tag.name);
        } else {
            renderer.startElement(tag.name, tag.attributes);
            // "<br/>" has no end tag of its own, so its end is supplied here; its frame would
            // otherwise stay open and wait for one.
            if (tag.empty)
                renderer.endElement(tag.name);
        }
    }
    // Stores the last line and closes what the fragment left open; the result is incomplete before
    // this call.
    renderer.finish();
    return result;
}
