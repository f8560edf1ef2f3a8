// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

// Lists show and measure at most this many characters of an entry. An entry can be as long as
// the file it came from (a damaged journal line of many megabytes); laying all of it out at
// every paint would freeze the window, and no list is wide enough to show more.
inline constexpr qsizetype ShownEntryLength = 500;

// Draws and sizes an entry by its first ShownEntryLength characters; the entry's text itself
// stays whole, so lookups by label see what the file holds.
class LongEntryDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A plain text entry's size is kept by its text and font: a list asks for it at every layout
    // and every move of its current entry, and working it out lays the text out each time.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A plain text entry is drawn from an image of it kept from an earlier paint in the same look:
    // when an entry is put at the top of a list, every entry below moves down and is drawn again,
    // and drawing one lays its text out and elides it each time.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct EntryLook {
        const QStyle* style = nullptr;
        QFont font;
        qint64 palette = 0;
        int colourGroup = 0;
        uint state = 0;
        uint features = 0;
        int alignment = 0;
        int elideMode = 0;
        int position = 0;
        int direction = 0;
        bool decorationSelected = false;
        QSize size;
        QRgb beneath = 0;
        int format = 0;
        qreal ratio = 1;
        QString text;

        bool operator==(const EntryLook&) const = default;
        friend size_t qHash(const EntryLook& look, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, quintptr(look.style), look.font, look.palette, look.colourGroup, look.state,
                              look.features, look.alignment, look.elideMode, look.position, look.direction,
                              look.decorationSelected, look.size.width(), look.size.height(), look.beneath,
                              look.format, look.ratio, look.text);
        }
    };

    static EntryLook lookOf(const QStyleOptionViewItem& shown, const QImage& target, QColor beneath);

    mutable QHash<QString, QSize> plainSizes_;
    mutable QHash<EntryLook, QImage> drawnEntries_;
    mutable QImage canvas_;
};
