// SPDX-License-Identifier: GPL-2.0-or-later
// The Print command: GlMenFaylPechClick.
#include "app/main_window.h"

#include "common/app_error.h"
#include "compare/row_spacing.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace {

AppError printingFailed(const QPrinter& printer)
{
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    // The dialog of a system without printers leaves no name to report; the user is told the
    // one way that is left.
    if (target.isEmpty())
        return AppError(QStringLiteral("Принтер не установлен. Можно напечатать в файл PDF: "
                                       "выберите «Печать в файл (PDF)» в окне печати."));
    return AppError(QStringLiteral("Cannot print on %1").arg(target));
}

// The whole document, laid out anew for the printer, fills each page's printable area from its
// top-left corner with no margin of its own; a line never straddles two pages. Text without a
// colour of its own is printed in the view's text colour.
void printWhole(const QTextDocument& source, const QColor& textColour, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw printingFailed(printer);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const std::unique_ptr<QTextDocument> document(source.clone());
    removeRowSpacing(*document);  // the second view's rows are no part of the printed chapter
    document->documentLayout()->setPaintDevice(&printer);
    document->setDocumentMargin(0);
    document->setPageSize(page);

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColour);
    const int pages = document->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            throw printingFailed(printer);
        const QRectF area(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        context.clip = area;
        document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw printingFailed(printer);
}

} // namespace

// With no book module open there is neither a title for the job nor a text to print, so the
// command does nothing.
void TGlOkno::GlMenFaylPechClick()
{
    if (PerKnig->currentIndex() < 0)
        return;
    if (!DialPech.execute(this))
        return;
    QPrinter& printer = DialPech.printer();
    printer.setDocName(PerKnig->caption(PerKnig->currentIndex()) + QStringLiteral(" - ") + SpisMatKnig->currentText()
                       + QLatin1Char(' ') + SpisCHasMat->currentText());
    printWhole(*OblTekKnig->document(), OblTekKnig->palette().color(QPalette::Text), printer);
}
