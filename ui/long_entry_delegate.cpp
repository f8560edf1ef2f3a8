// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/long_entry_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <optional>

namespace {

// Views get their entries drawn and measured here from shortened text, and the results for plain
// text entries are kept. Both sizeHint and paint first fill a copy of the option, which decides
// whether the entry qualifies and supplies the lookup key; on a miss the base class does the work
// with the original option. An entry is painted through a kept image only when the painter draws
// plainly onto a QImage and the colour beneath is known, otherwise directly. The caches are
// mutable because these methods are const.
constexpr auto BesideText =
    QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;

// The image a painter draws into, when it draws straight onto one.
const QImage* targetImage(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    // Scaling, rotation, opacity or another composition mode would make a copied image differ from
    // direct drawing, so each gives null. The device type test also makes the cast below valid.
    if (device == nullptr || device->devType() != QInternal::Image || painter.transform().type() > QTransform::TxTranslate
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return static_cast<const QImage*>(device);
}

// The one colour a view fills its viewport with before its entries are drawn over it.
std::optional<QColor> viewportColour(const QWidget* widget)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (view == nullptr || !view->viewport()->autoFillBackground())
        return std::nullopt;
    const QBrush brush = view->viewport()->palette().brush(view->viewport()->backgroundRole());
    // A gradient, texture or translucent brush has no single colour to put under a kept image.
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color();
}

} // namespace

// Everything the look of a drawn entry depends on.
LongEntryDelegate::EntryLook LongEntryDelegate::lookOf(const QStyleOptionViewItem& shown, const QImage& target,
                                                       QColor beneath)
{
    // The values follow the order of EntryLook's fields; many neighbours are integers, so a
    // swapped pair would still compile.
    return {shown.widget->style(),
            shown.font,
            shown.palette.cacheKey(),
            int(shown.palette.currentColorGroup()),
            uint(shown.state),
            uint(shown.features),
            int(shown.displayAlignment),
            int(shown.textElideMode),
            int(shown.viewItemPosition),
            int(shown.direction),
            shown.showDecorationSelected,
            shown.rect.size(),
            beneath.rgba(),
            int(target.format()),
            target.devicePixelRatio(),
            shown.text};
}

void LongEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class calls this virtual method from its own painting and measuring, so the cut
    // reaches those too.
    if (option->text.size() > ShownEntryLength)
        option->text.truncate(ShownEntryLength);
}

QSize LongEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    constexpr qsizetype KeptSizes = 4096;
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    // The key below holds neither the width that wrapped text depends on, nor a decoration, nor a
    // size set by the model, so such entries are measured each time.
    if ((shown.features & BesideText) || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // The text goes last because it may hold line breaks itself.
    const QString key = QString::number(quintptr(style), 16) + u'\n' + shown.font.key() + u'\n' + shown.text;
    if (const auto found = plainSizes_.constFind(key); found != plainSizes_.constEnd())
        return *found;
    if (plainSizes_.size() >= KeptSizes)
        plainSizes_.clear();
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    plainSizes_.insert(key, size);
    return size;
}

void LongEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    constexpr qsizetype KeptImages = 64;
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const QImage* target = targetImage(*painter);
    const std::optional<QColor> beneath = viewportColour(option.widget);
    // An entry's own background brush is not part of EntryLook, so an entry that has one must not
    // share an image.
    if (target == nullptr || !beneath || (shown.features & BesideText) || shown.backgroundBrush.style() != Qt::NoBrush
        || option.rect.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const EntryLook key = lookOf(shown, *target, *beneath);
    auto drawn = drawnEntries_.constFind(key);
    if (drawn == drawnEntries_.constEnd()) {
        // Drawn over the viewport's own colour, the image holds the very pixels the entry leaves. It
        // is drawn on one canvas and copied, so that no image makes and keeps a painting engine.
        const QRect area(QPoint(0, 0), (QSizeF(option.rect.size()) * target->devicePixelRatio()).toSize());
        // The canvas never shrinks: one of 300 by 20 asked for 200 by 30 becomes 300 by 30.
        if (canvas_.format() != target->format() || canvas_.width() < area.width() || canvas_.height() < area.height())
            canvas_ = QImage(area.size().expandedTo(canvas_.size()), target->format());
        canvas_.setDevicePixelRatio(target->devicePixelRatio());
        {
            QPainter canvasPainter(&canvas_);
            // Source mode overwrites whatever an earlier entry left on the canvas.
            canvasPainter.setCompositionMode(QPainter::CompositionMode_Source);
            canvasPainter.fillRect(QRectF(area.topLeft(), QSizeF(area.size()) / target->devicePixelRatio()), *beneath);
            canvasPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The entry's rectangle is in the view's coordinates; the shift brings its corner to
            // the canvas origin.
            canvasPainter.translate(-option.rect.topLeft());
            QStyledItemDelegate::paint(&canvasPainter, option, index);
        }
        if (drawnEntries_.size() >= KeptImages)
            drawnEntries_.clear();
        QImage image = canvas_.copy(area);
        image.setDevicePixelRatio(target->devicePixelRatio());
        // The iterator is taken anew, as the earlier one marks no entry.
        drawn = drawnEntries_.insert(key, image);
    }
    painter->drawImage(option.rect.topLeft(), *drawn);
}
