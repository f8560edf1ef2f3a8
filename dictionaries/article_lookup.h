// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr qint64 ArticlesCap = 4000001;

// The part of Articles.txt that lookups see: at most ArticlesCap bytes, ended before the first
// NUL. A missing or unreadable file, or a folder in its place, throws "Cannot open file %s".
QByteArray readArticleText(const QString& path);

// The article of `headword`: from the headword after its "#" up to the line break before the
// marker of `nextHeadword`, or to the end of the text for the last headword (nullopt).
//
// A marker is "#" + headword standing alone on its line. Only when a headword has no such
// marker does its first occurrence anywhere count, so a headword that begins another one
// (Авр, Авраам) still finds its own article. The next marker is looked for after the article's
// own; when there is none, the article ends before the next line that opens with "#", or at the
// end of the text. A headword without any marker has no article: nullopt.
std::optional<QString> findArticle(const QByteArray& text, const QString& headword,
                                   const std::optional<QString>& nextHeadword);
