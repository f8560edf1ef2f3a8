// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

// The word processor's command-line converter, for checking that our files open elsewhere.
// Empty when it is not installed; the test then fails with officeMissingMessage().
QString officeProgram();
extern const char officeMissingMessage[];

// Converts `path` with the given output filter ("txt:Text (encoded):UTF8", "pdf", "fodt") into
// the file's folder and returns the converted file's bytes; a failed conversion fails the test
// and returns nothing. The converter runs with a profile of its own in that folder, so it
// never touches the user's settings.
QByteArray convertWithOffice(const QString& path, const QString& filter, const QString& extension);

// The text of a PDF file read back by pdftotext, or nothing with a failed check when that fails.
QString pdfText(const QString& pdfPath);

// Where pdftotext finds the first word of the first page, in points from the paper's top-left.
QRectF pdfFirstWordBox(const QString& pdfPath);
