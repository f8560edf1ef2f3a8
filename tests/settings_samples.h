// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class FixtureFolder;
class RichTextView;

// Settings files and checks shared by the tests of the stored settings and the settings dialog.
// A complete settings file; the window fits the offscreen screen.
extern const QString StoredSettings;
// What the close alone writes: no Format section, no CasualWord.
extern const QString ClosedOnlySettings;
extern const QString SettingsFileName;
extern const QString ConversionErrorOfEmpty;

// Empty record files and the settings file, each change (section, key, value) made in place.
void writeRecordsAndSettings(const FixtureFolder& fixture, const QString& text,
                             const QList<QStringList>& changes = {});
QString storedValue(const FixtureFolder& fixture, const QString& section, const QString& key);

// Not formatted: the view still has the font and colours it was created with.
bool untouched(const RichTextView* view);
bool formattedAs(const RichTextView* view, const QString& family, int size, bool bold, bool italic,
                 const QColor& text, const QColor& background);
