// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/byte_reader.h"

#include "pictures/picture_error.h"

#include <cstring>

// Moves a position through bytes it does not own and assembles numbers from them, with seek() and
// take() keeping the position between 0 and the size.
void ByteReader::seek(qsizetype pos)
{
    if (pos < 0 || pos > size_)
        failPicture(PictureFault::Broken);
    pos_ = pos;
}

const char* ByteReader::take(qsizetype count)
{
    // Compared by subtraction, which cannot go negative here, whereas pos_ + count could overflow.
    if (count > size_ - pos_)
        failPicture(PictureFault::Broken);
    const char* at = data_ + pos_;
    pos_ += count;
    return at;
}

quint8 ByteReader::u8()
{
    return quint8(*take(1));
}

quint16 ByteReader::u16()
{
    const auto* b = reinterpret_cast<const uchar*>(take(2));
    // The first byte is the low one: 34 12 (hex) reads as 0x1234.
    return quint16(b[0] | (b[1] << 8));
}

quint32 ByteReader::u32()
{
    const auto* b = reinterpret_cast<const uchar*>(take(4));
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

float ByteReader::f32()
{
    const quint32 bits = u32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ByteReader::holds(qint64 offset, qint64 length) const
{
    // The offset is known to be within the size before it is subtracted.
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
}

ByteReader ByteReader::range(qint64 offset, qint64 length) const
{
    if (!holds(offset, length))
        failPicture(PictureFault::Broken);
    // The new reader shares the bytes, starts at position 0 and leaves this one where it was.
    return ByteReader(data_ + offset, qsizetype(length));
}
