// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/reference_finder.h"

#include "study/book_names.h"

#include <iterator>

namespace {

constexpr int MaxVerse = 176;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isCyrillic(QChar c)
{
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}

// А to я. The scan asks of nearly every character whether it is a letter; these are answered
// without Qt's tables, which it consults for every letter beyond ASCII.
bool isBasicRussianLetter(QChar c)
{
    return c.unicode() >= 0x0410 && c.unicode() <= 0x044F;
}

bool isLetter(QChar c)
{
    return isBasicRussianLetter(c) || c.isLetter();
}

bool isLetterOrNumber(QChar c)
{
    return isBasicRussianLetter(c) || c.isLetterOrNumber();
}

class Scanner final {
public:
    explicit Scanner(QStringView text) : text_(text) {}

    // Only a character that a name may begin with is looked at further: in most texts a few in a
    // hundred.
    QList<FoundReference> run()
    {
        const BookNameInitials& initials = bookNameInitials();
        qsizetype i = 0;
        while (i < text_.size()) {
            if (initials[text_[i].unicode()] && startsWord(i) && tryReferenceAt(i))
                i = continueList();
            else
                ++i;
        }
        return found_;
    }

private:
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    bool startsWord(qsizetype i) const
    {
        const QChar c = text_[i];
        if (!isLetter(c) && !(c >= u'1' && c <= u'3'))
            return false;
        return i == 0 || !isLetterOrNumber(text_[i - 1]);
    }

    qsizetype lettersEnd(qsizetype i) const
    {
        while (i < text_.size() && isLetter(text_[i]))
            ++i;
        return i;
    }

    // The end of the letters from i, remembered for the last few words: each word is looked at as
    // the first, second and third word of a name in turn.
    qsizetype wordEnd(qsizetype i) const
    {
        for (const WordSpan& word : recentWords_) {
            if (word.start == i)
                return word.end;
        }
        const qsizetype end = lettersEnd(i);
        recentWords_[nextRecent_++ % std::size(recentWords_)] = {i, end};
        return end;
    }

    qsizetype digitsEnd(qsizetype i) const
    {
        while (i < text_.size() && isAsciiDigit(text_[i]))
            ++i;
        return i;
    }

    // A number of at most three digits at i that no further digit or letter follows.
    std::optional<int> numberAt(qsizetype i, qsizetype& end) const
    {
        end = digitsEnd(i);
        if (end == i || end - i > 3 || isLetter(at(end)))
            return std::nullopt;
        return text_.mid(i, end - i).toInt();
    }

    // Where a sentence part or list ends: a chapter alone may stand before it.
    bool endsPart(qsizetype i) const
    {
        const QChar c = at(i);
        return i >= text_.size() || c == u';' || c == u')' || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator
               || c == QChar::LineSeparator;
    }

    bool tryReferenceAt(qsizetype start)
    {
        qsizetype p = start;
        if (isAsciiDigit(text_[p])) {
            ++p;
            if (at(p) == u' ')
                ++p;
            if (!isLetter(at(p)))
                return false;
        }
        // The longest name of up to three words that the table holds.
        qsizetype ends[MaxNameWords];
        int words = 0;
        for (qsizetype q = p; words < MaxNameWords; q += 1) {
            const qsizetype end = wordEnd(q);
            if (end == q)
                break;
            ends[words++] = end;
            if (at(end) != u' ' || !isLetter(at(end + 1)))
                break;
            q = end;
        }
        for (int w = words - 1; w >= 0; --w) {
            // Most words are not followed by a number: they are passed over without a look-up.
            if (!numberFollows(ends[w]))
                continue;
            const std::optional<BookName> book = bookByExactName(text_.mid(start, ends[w] - start));
            if (book && tryNumbersAfter(start, ends[w], *book, isCyrillic(text_[p])))
                return true;
        }
        return false;
    }

    bool numberFollows(qsizetype p) const
    {
        if (at(p) == u'.')
            ++p;
        if (at(p) == u' ')
            ++p;
        return isAsciiDigit(at(p));
    }

    bool tryNumbersAfter(qsizetype start, qsizetype nameEnd, const BookName& book, bool russian)
    {
        qsizetype p = nameEnd;
        const bool stop = at(p) == u'.';
        if (stop)
            ++p;
        const bool blank = at(p) == u' ';
        if (blank)
            ++p;
        if (!stop && !blank)
            return false;
        current_ = book;
        russian_ = russian;
        return tryChapterAt(start, p);
    }

    // The chapter at p and what follows it, as a reference starting at `start`.
    bool tryChapterAt(qsizetype start, qsizetype p)
    {
        qsizetype end = 0;
        const std::optional<int> chapter = numberAt(p, end);
        if (!chapter || *chapter < 1)
            return false;
        const QChar separator = at(end);
        const bool verseFollows =
            (separator == u':' || (russian_ && separator == u',')) && isAsciiDigit(at(end + 1));
        if (verseFollows) {
            qsizetype verseEnd = 0;
            const std::optional<int> verse = numberAt(end + 1, verseEnd);
            if (!verse || *chapter > current_.chapters || *verse < 1 || *verse > MaxVerse)
                return false;
            add(start, extendVerses(verseEnd), *chapter, *verse);
            return true;
        }
        if (current_.chapters == 1) {
            if (*chapter > MaxVerse || !endsPart(end))
                return false;
            add(start, end, 1, *chapter);
            return true;
        }
        qsizetype rangeEnd = end;
        if (at(end) == u'-' && isAsciiDigit(at(end + 1)))
            rangeEnd = digitsEnd(end + 1);
        if (*chapter > current_.chapters || !endsPart(rangeEnd))
            return false;
        add(start, rangeEnd, *chapter, 0);
        return true;
    }

    // Past "-20", ",27", ", 5" and "-2:3" after the first verse.
    qsizetype extendVerses(qsizetype p) const
    {
        for (;;) {
            if (at(p) == u'-' && isAsciiDigit(at(p + 1))) {
                p = digitsEnd(p + 1);
                if (at(p) == u':' && isAsciiDigit(at(p + 1)))
                    p = digitsEnd(p + 1);
                continue;
            }
            if (russian_)
                return p;
            qsizetype q = p;
            if (at(q) != u',')
                return p;
            ++q;
            if (at(q) == u' ')
                ++q;
            const qsizetype end = digitsEnd(q);
            // ", 12:1" is the next chapter, not a verse of this one.
            if (end == q || at(end) == u':' || isLetter(at(end)))
                return p;
            p = end;
        }
    }

    // After a reference, "; 24:1,2" or "; 29" go on in the same book. Returns where to scan on.
    qsizetype continueList()
    {
        for (;;) {
            qsizetype p = found_.last().start + found_.last().length;
            if (at(p) != u';')
                return p;
            ++p;
            while (at(p) == u' ')
                ++p;
            if (!isAsciiDigit(at(p)) || !tryChapterAt(p, p))
                return p;
        }
    }

    void add(qsizetype start, qsizetype end, int chapter, int verse)
    {
        found_.append({int(start), int(end - start), {current_.code, chapter, verse}});
    }

    struct WordSpan {
        qsizetype start = -1;
        qsizetype end = -1;
    };

    QStringView text_;
    mutable WordSpan recentWords_[MaxNameWords + 1];
    mutable std::size_t nextRecent_ = 0;
    QList<FoundReference> found_;
    BookName current_;
    bool russian_ = false;
};

} // namespace

QList<FoundReference> findReferences(QStringView text)
{
    return Scanner(text).run();
}
