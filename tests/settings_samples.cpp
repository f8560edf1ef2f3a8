// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings_samples.h"

#include "fixture_folder.h"

#include "common/ini_file.h"
#include "ui/rich_text_view.h"

// Supplies settings texts for tests, writes them into a fixture folder and checks the outcome in
// the file or in a view. A test starts with writeRecordsAndSettings, then uses storedValue for
// what is on disk and untouched or formattedAs for what a view shows. This sample gives the three
// kinds of module different fonts and writes colours in decimal, with "$" and with "0x".
const QString StoredSettings = QStringLiteral(
    "[MainWindow]\nTop=40\nLeft=50\nWidth=700\nHeight=500\nState=Normal\nPosition=Installed\n"
    "[Panels]\nLeft=250\nRight=180\nLeftLower=100\nRightLower=120\nLeftVisible=Y\n"
    "[Format]\n"
    "DictionariesFontType=DejaVu Serif\nDictionariesFontStyle=Bold\nDictionariesFontSize=14\n"
    "DictionariesFontColor=255\nDictionariesBackgroundColor=$00FF00\n"
    "BooksFontType=DejaVu Sans\nBooksFontStyle=Italic\nBooksFontSize=11\n"
    "BooksFontColor=0x800000\nBooksBackgroundColor=15463164\n"
    "CommentariesFontType=Liberation Serif\nCommentariesFontStyle=BoldItalic\nCommentariesFontSize=10\n"
    "CommentariesFontColor=0\nCommentariesBackgroundColor=13421772\n"
    "[Dictionaries]\nSelected=\nCasualWord=Y\n"
    "[Commentaries]\nSelected=\n");

// The same window and panel values as above, but without the [Format] section and without
// CasualWord.
const QString ClosedOnlySettings = QStringLiteral(
    "[MainWindow]\nTop=40\nLeft=50\nWidth=700\nHeight=500\nState=Normal\nPosition=Installed\n"
    "[Panels]\nLeft=250\nRight=180\nLeftLower=100\nRightLower=120\nLeftVisible=Y\n"
    "[Dictionaries]\nSelected=\n"
    "[Commentaries]\nSelected=\n");

const QString SettingsFileName = QStringLiteral("Tiveran.ini");
const QString ConversionErrorOfEmpty = QStringLiteral("'' is not a valid integer value.");

void writeRecordsAndSettings(const FixtureFolder& fixture, const QString& text,
                             const QList<QStringList>& changes)
{
    fixture.writeEmptyRecords();
    fixture.writeText(SettingsFileName, text);
    // The changes work on the encoded file, so the text is written and read back first. Each
    // change must hold section, key and value in that order, and a later one builds on the result
    // of those before it.
    QByteArray bytes = fixture.readBytes(SettingsFileName);
    for (const QStringList& change : changes)
        bytes = iniWithValue(bytes, change[0], change[1], change[2]);
    // Written as bytes, because they are already encoded and have their final line ends.
    fixture.writeBytes(SettingsFileName, bytes);
}

QString storedValue(const FixtureFolder& fixture, const QString& section, const QString& key)
{
    // Parses the file anew on each call, so it shows the value on disk at that moment.
    return IniFile::fromBytes(fixture.readBytes(SettingsFileName)).value(section, key);
}

bool untouched(const RichTextView* view)
{
    // Qt sets these attributes when a widget is given a font or palette of its own, so both unset
    // means the view still uses inherited ones.
    return !view->testAttribute(Qt::WA_SetFont) && !view->testAttribute(Qt::WA_SetPalette);
}

bool formattedAs(const RichTextView* view, const QString& family, int size, bool bold, bool italic,
                 const QColor& text, const QColor& background)
{
    const QFont font = view->font();
    // Text and Base are the palette roles for a text view's letters and background. pointSize() is
    // -1 for a font sized in pixels, which then never matches a real size.
    return font.family() == family && font.pointSize() == size && font.bold() == bold && font.italic() == italic
           && view->palette().color(QPalette::Text) == text && view->palette().color(QPalette::Base) == background;
}
