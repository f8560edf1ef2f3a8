// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A book module shaped like a whole Bible, written into a program folder for benchmarks: 66
// materials with the real chapter counts (Psalm 119 with its 176 verses), about 31,000 verse
// lines, some 4.5 MB of CP1251 text with CR LF line ends, and a short material 0. The same
// bytes on every run.
struct BibleCorpus {
    QString folder;         // the module's folder under Books/
    QStringList textFiles;  // full paths of the 66 materials' files, 01.txt to 66.txt
    qint64 bytes = 0;       // their total size
};

BibleCorpus writeBibleCorpus(const QString& programFolder, const QString& folder = QStringLiteral("bible"));

// Words the corpus puts on a known share of its verse lines.
QString corpusRareWord();      // on about 400 lines, sometimes as part of a longer word
QString corpusCommonWord();    // on about 6,000 lines, in lower case, capitalised or in capitals
QString corpusFrequentWord();  // a whole word on about 25,000 lines
