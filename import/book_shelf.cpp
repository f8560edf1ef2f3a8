// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/book_shelf.h"

#include "common/app_error.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <utility>

namespace {

// Keeps the books of a source until they are taken one by one, either in memory or in one file per
// book. Both shelves keep an outline list beside the texts, which stays readable after a book is
// taken. On the spilled shelf, addBook gives the index, store appends a stretch to that book's
// file, and take reads the stretches back and merges them with joinStretch. Writing and reading
// share one field order that must change on both sides together.
bool hasAnyVerse(const ScriptureBook& book)
{
    for (const Chapter& chapter : book.chapters) {
        if (!chapter.verses.isEmpty())
            return true;
    }
    return false;
}

void writeStretch(QDataStream& out, const ScriptureBook& book)
{
    // Each count goes before its entries, because readStretch has no other way to tell where a
    // chapter or a stretch ends. The book's names are not written; take gets them from the
    // outline.
    out << book.introTitles << book.intro << qint32(book.chapters.size());
    for (auto chapter = book.chapters.cbegin(); chapter != book.chapters.cend(); ++chapter) {
        out << qint32(chapter.key()) << qint32(chapter->verses.size());
        for (auto verse = chapter->verses.cbegin(); verse != chapter->verses.cend(); ++verse)
            out << qint32(verse.key()) << verse->headings << verse->text << verse->notes;
        out << chapter->trailing;
    }
}

ScriptureBook readStretch(QDataStream& in)
{
    ScriptureBook book;
    qint32 chapters = 0;
    in >> book.introTitles >> book.intro >> chapters;
    // A failed read ends the loops, so a wrong count in damaged data cannot keep them running. The
    // caller must check the stream's status, since a partly filled book is returned all the same.
    for (qint32 c = 0; c < chapters && in.status() == QDataStream::Ok; ++c) {
        qint32 number = 0;
        qint32 verses = 0;
        in >> number >> verses;
        Chapter& chapter = book.chapters[number];
        for (qint32 v = 0; v < verses && in.status() == QDataStream::Ok; ++v) {
            qint32 verseNumber = 0;
            Verse verse;
            in >> verseNumber >> verse.headings >> verse.text >> verse.notes;
            chapter.verses.insert(verseNumber, std::move(verse));
        }
        in >> chapter.trailing;
    }
    return book;
}

} // namespace

InMemoryShelf::InMemoryShelf(QList<ScriptureBook> books) : books_(std::move(books))
{
    // The outlines are made while the books are still whole, as take empties them.
    for (const ScriptureBook& book : std::as_const(books_))
        outlines_.append({book.osisName, book.code, book.name, hasAnyVerse(book), false});
}

ScriptureBook InMemoryShelf::take(qsizetype index)
{
    // The shelf keeps an empty book in this place, so the text is held only by the caller.
    return std::exchange(books_[index], {});
}

SpilledShelf::SpilledShelf(const QString& folderTemplate) : folder_(std::make_unique<QTemporaryDir>(folderTemplate))
{
    if (!folder_->isValid())
        throw AppError(QStringLiteral("cannot write into the folder %1").arg(QDir::toNativeSeparators(QFileInfo(folderTemplate).path())));
}

QString SpilledShelf::filePath(qsizetype index) const
{
    return folder_->filePath(QString::number(index));
}

qsizetype SpilledShelf::addBook(const BookOutline& outline)
{
    outlines_.append(outline);
    return outlines_.size() - 1;
}

void SpilledShelf::store(qsizetype index, const ScriptureBook& stretch)
{
    QFile file(filePath(index));
    // Append mode puts a later stretch behind the earlier ones, and the order in the file is the
    // order in which take joins them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppError::cannotCreate(QDir::toNativeSeparators(file.fileName()));
    QDataStream out(&file);
    writeStretch(out, stretch);
    // Flushing here makes a failed write, such as on a full disk, show up as an error instead of
    // being lost when the file closes.
    if (out.status() != QDataStream::Ok || !file.flush())
        throw AppError::unableToWrite(QDir::toNativeSeparators(file.fileName()));
    // The flag is only ever raised: a later stretch without verses does not clear it.
    if (hasAnyVerse(stretch))
        outlines_[index].hasVerses = true;
}

ScriptureBook SpilledShelf::take(qsizetype index)
{
    const BookOutline& outline = outlines_[index];
    ScriptureBook book{outline.osisName, outline.code, outline.name, {}, {}, {}};
    QFile file(filePath(index));
    // No file means that nothing was stored, or that the book was already taken; the result then
    // has names but no text.
    if (!file.exists())
        return book;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(QDir::toNativeSeparators(file.fileName()));
    QDataStream in(&file);
    while (!in.atEnd() && in.status() == QDataStream::Ok)
        joinStretch(book, readStretch(in));
    if (in.status() != QDataStream::Ok)
        throw AppError::cannotOpen(QDir::toNativeSeparators(file.fileName()));
    file.close();
    // Reached only after a complete read, so a failed one leaves the file in place.
    file.remove();
    return book;
}

void joinStretch(ScriptureBook& book, ScriptureBook&& later)
{
    book.introTitles.append(later.introTitles);
    book.intro.append(later.intro);
    // The first stretch is moved in whole, with nothing to merge.
    if (book.chapters.isEmpty()) {
        book.chapters = std::move(later.chapters);
        return;
    }
    for (auto chapter = later.chapters.begin(); chapter != later.chapters.end(); ++chapter) {
        Chapter& target = book.chapters[chapter.key()];
        for (auto verse = chapter->verses.begin(); verse != chapter->verses.end(); ++verse) {
            Verse& into = target.verses[verse.key()];
            into.headings.append(verse->headings);
            // "a" and then "b" become "a b"; an empty text on either side adds no blank.
            if (!verse->text.isEmpty())
                into.text = into.text.isEmpty() ? verse->text : into.text + u' ' + verse->text;
            into.notes.append(verse->notes);
        }
        target.trailing.append(chapter->trailing);
    }
}
