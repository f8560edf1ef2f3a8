#include "fixture_folder.h"

#include "common/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

FixtureFolder::FixtureFolder()
{
    QVERIFY2(dir_.isValid(), "cannot create a temporary folder");
}

QString FixtureFolder::path() const
{
    return dir_.path() + QLatin1Char('/');
}

QString FixtureFolder::filePath(const QString& relative) const
{
    return path() + relative;
}

void FixtureFolder::writeText(const QString& relative, const QString& text) const
{
    QString crlf = text;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    writeBytes(relative, toCp1251(crlf));
}

void FixtureFolder::writeBytes(const QString& relative, const QByteArray& bytes) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(full));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void FixtureFolder::makeFolder(const QString& relative) const
{
    QDir().mkpath(filePath(relative));
}

QByteArray FixtureFolder::readBytes(const QString& relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString FixtureFolder::readText(const QString& relative) const
{
    return fromCp1251(readBytes(relative));
}

CurrentDirectory::CurrentDirectory(const QString& path) : previous_(QDir::currentPath())
{
    QDir::setCurrent(path);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(previous_);
}
