#pragma once

#include <QTextEdit>

// The read-only rich-text view of the book text, the article, the commentary and the search
// results: plain text put in whole, then ranges styled by position.
class RichTextView final : public QTextEdit {
    Q_OBJECT

public:
    explicit RichTextView(QWidget* parent = nullptr);
};
