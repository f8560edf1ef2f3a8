#include "office_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

const char officeMissingMessage[] =
    "soffice (LibreOffice Writer) is not installed; scripts/install-deps.sh installs it";

namespace {

constexpr int conversionTimeoutMs = 180000;

QByteArray runToFile(const QString& program, const QStringList& arguments, const QString& outputPath)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(conversionTimeoutMs);
    const QByteArray log = process.readAll();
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
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/office-profile")).toString();
    const QStringList arguments = {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, source.absoluteFilePath()};
    return runToFile(officeProgram(), arguments, folder + u'/' + source.completeBaseName() + u'.' + extension);
}

QString pdfText(const QString& pdfPath)
{
    const QString textPath = pdfPath + QStringLiteral(".txt");
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty()) {
        [] { QFAIL("pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it"); }();
        return {};
    }
    return QString::fromUtf8(runToFile(program, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, textPath}, textPath));
}
