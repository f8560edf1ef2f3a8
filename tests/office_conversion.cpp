// SPDX-License-Identifier: GPL-2.0-or-later
#include "office_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

// Runs soffice and pdftotext as child processes and returns what they write to disk.
// convertWithOffice and runPdfToText build the arguments, and both rely on runToFile to start the
// program, wait, check the exit and read the output file. pdfText and pdfFirstWordBox interpret
// what pdftotext produced. Problems are recorded as failures of the running test.
const char officeMissingMessage[] =
    "soffice is not installed: scripts/install-deps.sh installs libreoffice-writer-nogui";

namespace {

constexpr int conversionTimeoutMs = 180000;

QByteArray runToFile(const QString& program, const QStringList& arguments, const QString& outputPath)
{
    QProcess process;
    // Error output joins the log, so a failed check can show it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(conversionTimeoutMs);
    const QByteArray log = process.readAll();
    // QVERIFY2 contains a plain `return;`, which would not compile in a function returning
    // QByteArray. The lambda gives it a void function to leave.
    [&] {
        QVERIFY2(finished, qPrintable(program + " did not finish: " + QString::fromLocal8Bit(log)));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            qPrintable(program + " failed: " + QString::fromLocal8Bit(log)));
    }();
    QFile output(outputPath);
    if (!output.open(QIODevice::ReadOnly)) {
        [&] { QFAIL(qPrintable("no output " + outputPath + ": " + QString::fromLocal8Bit(log))); }();
        return {};
    }
    return output.readAll();
}

} // namespace

QString officeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QByteArray convertWithOffice(const QString& path, const QString& filter, const QString& extension)
{
    const QFileInfo source(path);
    const QString folder = source.absolutePath();
    // UserInstallation takes a file URL, not a plain path.
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/office-profile")).toString();
    const QStringList arguments = {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, source.absoluteFilePath()};
    // The converter names its output after the source. completeBaseName drops only the last
    // suffix, so "a.b.rtf" with "pdf" is read back as "a.b.pdf"; the extension must fit the
    // filter.
    return runToFile(officeProgram(), arguments, folder + u'/' + source.completeBaseName() + u'.' + extension);
}

QByteArray runPdfToText(const QString& pdfPath, QStringList options, const QString& outputPath)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty()) {
        [] { QFAIL("pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it"); }();
        return {};
    }
    options << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdfPath << outputPath;
    return runToFile(program, options, outputPath);
}

QString pdfText(const QString& pdfPath)
{
    return QString::fromUtf8(runPdfToText(pdfPath, {}, pdfPath + QStringLiteral(".txt")));
}

QRectF pdfFirstWordBox(const QString& pdfPath)
{
    // -bbox writes HTML with a box for each word, and -f 1 -l 1 limits it to the first page.
    const QString boxes = QString::fromUtf8(runPdfToText(pdfPath,
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1")},
        pdfPath + QStringLiteral(".html")));
    // The pattern itself contains )" and would end a plain raw string, hence the `re` delimiter.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re"));
    const QRegularExpressionMatch match = word.match(boxes);
    if (!match.hasMatch())
        return {};
    const auto at = [&](int i) { return match.captured(i).toDouble(); };
    // Groups 1 and 2 are the top-left corner, 3 and 4 the bottom-right; QRectF derives the size
    // from them. Without any word the result was already a null rectangle.
    return QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4)));
}
