// SPDX-License-Identifier: GPL-2.0-or-later
// Line splitting: splitLines gives what a plain split at LF gives after turning CR LF and then a
// lone CR into LF, with no empty line for a break at the very end; joining the lines with CR LF
// splits back to the same lines.
//
// Input: CP1251 text.
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "common/file_text.h"

#include <QStringList>

namespace {

QStringList reference(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    const QString text = fromCp1251(input);
    const QStringList lines = splitLines(text);
    FUZZ_CHECK(lines == reference(text));

    QString written;
    for (const QString& line : lines)
        written += line + QStringLiteral("\r\n");
    FUZZ_CHECK(splitLines(written) == lines);
}

QList<QByteArray> seedInputs()
{
    return {"", "one", "one\r\ntwo\r\n", "a\rb\nc\r\n\r\nd", "\r\n\r\n", "\n\r", "last\r", bytesOf("x\0y\r\n")};
}
