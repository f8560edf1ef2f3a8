/*
 * Narrows a view from both ends by one template shared by bytes and UTF-16 text, without copying.
 */
#include "common/control_trim.h"

#include <cstdint>

namespace {

bool isTrimmed(char c)
{
    // Where char is signed, a byte such as 0xC0 would be negative and count as a control character
    // without the cast.
    return std::uint8_t(c) <= 32;
}

bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

template<typename View>
View trimmed(View text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isTrimmed(text[from]))
        ++from;
    while (to > from && isTrimmed(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

} // namespace

QByteArrayView trimControls(QByteArrayView text)
{
    return trimmed(text);
}

QStringView trimControls(QStringView text)
{
    return trimmed(text);
}
