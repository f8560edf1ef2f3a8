#pragma once

#include <QByteArrayView>
#include <QStringView>

// The text without the characters of code 32 and below (the space and the control characters)
// at either end; whatever lies between stays as it is, line breaks and NULs included.
QByteArrayView trimControls(QByteArrayView text);
QStringView trimControls(QStringView text);
