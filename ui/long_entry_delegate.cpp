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

constexpr auto BesideText =
    QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;

// The image a painter draws into, when it draws straight onto one.
const QImage* targetImage(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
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
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color();
}

// Everything the look of a drawn entry depends on.
QString lookKey(const QStyleOptionViewItem& shown, const QImage& target, QColor beneath)
{
    const QChar gap = u'\n';
    return QString::number(quintptr(shown.widget->style()), 16) + gap + shown.font.key() + gap
           + QString::number(shown.palette.cacheKey()) + gap + QString::number(int(shown.palette.currentColorGroup())) + gap
           + QString::number(uint(shown.state)) + gap + QString::number(uint(shown.features)) + gap
           + QString::number(int(shown.displayAlignment)) + gap + QString::number(int(shown.textElideMode)) + gap
           + QString::number(int(shown.viewItemPosition)) + gap + QString::number(int(shown.direction)) + gap
           + QString::number(shown.showDecorationSelected) + gap + QString::number(shown.rect.width()) + u'x'
           + QString::number(shown.rect.height()) + gap + QString::number(beneath.rgba(), 16) + gap
           + QString::number(int(target.format())) + gap + QString::number(target.devicePixelRatio()) + gap + shown.text;
}

} // namespace

void LongEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() > ShownEntryLength)
        option->text.truncate(ShownEntryLength);
}

QSize LongEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    constexpr qsizetype KeptSizes = 4096;
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    if ((shown.features & BesideText) || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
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
    if (target == nullptr || !beneath || (shown.features & BesideText) || shown.backgroundBrush.style() != Qt::NoBrush
        || option.rect.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString key = lookKey(shown, *target, *beneath);
    auto drawn = drawnEntries_.constFind(key);
    if (drawn == drawnEntries_.constEnd()) {
        // Drawn over the viewport's own colour, the image holds the very pixels the entry leaves.
        QImage image((QSizeF(option.rect.size()) * target->devicePixelRatio()).toSize(), target->format());
        image.setDevicePixelRatio(target->devicePixelRatio());
        image.fill(*beneath);
        {
            QPainter imagePainter(&image);
            imagePainter.translate(-option.rect.topLeft());
            QStyledItemDelegate::paint(&imagePainter, option, index);
        }
        if (drawnEntries_.size() >= KeptImages)
            drawnEntries_.clear();
        drawn = drawnEntries_.insert(key, image);
    }
    painter->drawImage(option.rect.topLeft(), *drawn);
}
