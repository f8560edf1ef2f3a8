// SPDX-License-Identifier: GPL-2.0-or-later
// The Save command: GlMenFaylSohClick.
#include "app/main_window.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "rtf/document_runs.h"
#include "rtf/rtf_writer.h"
#include "ui/rich_text_view.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextDocument>

namespace {

constexpr int RtfType = 1;

// Paragraphs end in CR LF, as a text file of the platform does; a character CP1251 lacks
// becomes "?".
QByteArray plainTextFile(const RichTextView& view)
{
    QString text = view.wholeText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return toCp1251(text);
}

QByteArray rtfFile(const RichTextView& view)
{
    return writeRtf(styledParagraphs(*view.document(), view.palette().color(QPalette::Text)));
}

// The program folder may be the hidden per-user library; a saved chapter belongs with the
// user's documents.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

// Only the book view is saved, whichever view has the focus. The extension is added to the
// name as chosen, even when the name already ends in it.
void TGlOkno::GlMenFaylSohClick()
{
    DialSoh.setStartFolder(documentsFolder());
    if (!DialSoh.execute(this))
        return;
    const SaveChoice& choice = DialSoh.current();
    if (choice.type == RtfType)
        writeFileAtomically(choice.fileName + QStringLiteral(".rtf"), rtfFile(*OblTekKnig));
    else
        writeFileAtomically(choice.fileName + QStringLiteral(".txt"), plainTextFile(*OblTekKnig));
}
