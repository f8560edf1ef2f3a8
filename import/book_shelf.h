// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/scripture.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// What composing needs to know of a book before it is read back whole.
struct BookOutline {
    QString osisName;
    QString code;
    QString name;
    bool hasVerses = false;
    bool textDropped = false;  // text past what the reader reads was left out while reading
};

// The books of a Bible in source order, handed out one at a time, so that composing holds one
// book in memory whatever the size of the source.
class BookShelf {
public:
    virtual ~BookShelf() = default;
    virtual const QList<BookOutline>& outlines() const = 0;
    // The whole book; each book is taken once.
    virtual ScriptureBook take(qsizetype index) = 0;
};

// A source already in memory, such as a SWORD module.
class InMemoryShelf final : public BookShelf {
public:
    explicit InMemoryShelf(QList<ScriptureBook> books);
    const QList<BookOutline>& outlines() const override { return outlines_; }
    ScriptureBook take(qsizetype index) override;

private:
    QList<ScriptureBook> books_;
    QList<BookOutline> outlines_;
};

// A source read as a stream: each stretch of a book is written to a file of that book as soon
// as the reading leaves it. A book the source comes back to gets a further stretch, and taking
// the book joins its stretches in order, as if the source had given them together.
class SpilledShelf final : public BookShelf {
public:
    // The files go into a new hidden folder made from `folderTemplate` (as QTemporaryDir takes
    // it), removed with the shelf. Throws AppError when it cannot be made.
    explicit SpilledShelf(const QString& folderTemplate);

    // The index of a new book.
    qsizetype addBook(const BookOutline& outline);
    // Appends a stretch of book `index`. Throws AppError when it cannot be written.
    void store(qsizetype index, const ScriptureBook& stretch);
    BookOutline& outline(qsizetype index) { return outlines_[index]; }

    const QList<BookOutline>& outlines() const override { return outlines_; }
    ScriptureBook take(qsizetype index) override;

private:
    QString filePath(qsizetype index) const;

    std::unique_ptr<QTemporaryDir> folder_;
    QList<BookOutline> outlines_;
};

// Adds `later` to `book`: titles, introduction and the verses of each chapter after what is
// there, the text of a verse given twice joined by a blank.
void joinStretch(ScriptureBook& book, ScriptureBook&& later);
