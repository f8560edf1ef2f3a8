// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Markup of a source's text: the XML-like markups of SWORD modules, and Zefania XML.
enum class Markup { Osis, ThML, Gbf, Tei, Zefania, Plain };

enum class NotesMode { Drop, Keep };

// A verse is written on one line: its inner breaks become blanks and its notes are collected
// apart. Prose (introductions, commentaries, articles) keeps its breaks and its notes in place.
enum class Layout { Verse, Prose };

struct RenderedLine {
    QString text;
    bool heading = false;  // a title on a line of its own
};

struct RenderedText {
    QList<RenderedLine> lines;
    QStringList notes;  // Verse layout: footnotes and "word H1234" items, in text order
};

// Titles before any other line of the text.
QStringList leadingHeadings(const RenderedText& text);
// The rest of the text joined on one line.
QString verseLine(const RenderedText& text);
// Every line, titles included.
QStringList proseLines(const RenderedText& text);
bool hasBody(const RenderedText& text);

class ElementAttributes {
public:
    virtual ~ElementAttributes() = default;
    // The value of the attribute, empty when the element has none.
    virtual QString value(QLatin1StringView name) const = 0;
};

// Turns a stream of elements and characters into plain lines: one renderer may follow a whole
// file while its output moves from one verse to the next (an element can open in one verse and
// close in another).
class MarkupRenderer final {
public:
    MarkupRenderer(Markup markup, NotesMode notes);

    // Ends the line being built in the old target; nullptr drops whatever comes.
    void setTarget(RenderedText* target, Layout layout);
    // The lexicon of Strong's numbers given without one: 'H' in the Old Testament, 'G' in the New.
    void setStrongLexicon(QChar lexicon) { strongLexicon_ = lexicon; }

    void startElement(QStringView name, const ElementAttributes& attributes);
    void endElement(QStringView name);
    void characters(QStringView text);
    void endLine();
    // Closes whatever is still open and ends the line.
    void finish();

private:
    enum class Role { Plain, Drop, Note, Title, Word, Quote, Break, Cell, Strong };

    struct Frame {
        QString name;
        Role role = Role::Plain;
        QString marker;        // Quote: the mark it opens and closes with
        QStringList strongs;   // Word: its Strong's numbers
        QString word;          // Word: its text
        bool hadContent = false;
    };

    // Collapses blanks and line breaks into single blanks.
    struct LineBuffer {
        QString text;
        bool space = false;
        bool softBreak = false;  // after a note: a blank only if two words would run together
        void append(QStringView chunk);
        QString take();
    };

    Role roleOf(QStringView name, const ElementAttributes& attributes) const;
    QStringList strongNumbers(QStringView name, const ElementAttributes& attributes) const;
    void addStrongs(const QString& word, const QStringList& numbers);
    void closeFrame(Frame& frame);
    void insertText(QStringView text);
    void breakLine();
    QString lastWord() const;

    Markup markup_;
    NotesMode notes_;
    Layout layout_ = Layout::Prose;
    RenderedText* target_ = nullptr;
    QChar strongLexicon_ = u'H';
    QList<Frame> frames_;
    int dropDepth_ = 0;
    int noteDepth_ = 0;
    int titleDepth_ = 0;
    LineBuffer line_;
    LineBuffer note_;
    LineBuffer title_;
};

// Renders one piece of markup on its own, such as an entry of a SWORD module. The piece need not
// be well formed: unknown or unbalanced tags are passed over and entities are decoded.
RenderedText renderFragment(QStringView fragment, Markup markup, NotesMode notes, Layout layout,
                            QChar strongLexicon = u'H');
