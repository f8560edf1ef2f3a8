// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Answers Qt's requests for interface texts in Russian from two sources: a translation file loaded
// from Qt's own folder, and a small table compiled into the program. A text is found by its exact
// context and source string; what the table lacks gives a null string, on which Qt goes on to the
// next translator. Both translators are children of the application object, which deletes them.
struct Translation {
    const char* context;
    const char* source;
    const char* russian;
};

// Texts of Qt's dialogs that Qt's Russian translation lacks: the file dialog's "Тип" column.
constexpr Translation Missing[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "%1 File", "Файл %1"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
};

class MissingTextsTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No file is loaded here, so the base class would report empty, and Qt sends no language
    // change event on installing an empty translator.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        for (const Translation& entry : Missing) {
            if (qstrcmp(entry.context, context) == 0 && qstrcmp(entry.source, source) == 0)
                return QString::fromUtf8(entry.russian);
        }
        return {};
    }
};

}  // namespace

void installRussianTranslations(QCoreApplication& application)
{
    auto* qt = new QTranslator(&application);
    // When loading fails, the object stays uninstalled and is freed with the application.
    if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Searched before Qt's, as the translator installed last is.
    QCoreApplication::installTranslator(new MissingTextsTranslator(&application));
}
