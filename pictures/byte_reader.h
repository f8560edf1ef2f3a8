// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Little-endian reads inside one range of bytes. Every read is checked: going past the end
// throws the broken-file fault, so a decoder never reads outside its input.
class ByteReader final {
public:
    ByteReader() = default;
    ByteReader(const char* data, qsizetype size) : data_(data), size_(size) {}
    explicit ByteReader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    qsizetype size() const { return size_; }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return size_ - pos_; }
    const char* data() const { return data_; }

    void seek(qsizetype pos);
    void skip(qsizetype count) { seek(pos_ + count); }

    quint8 u8();
    quint16 u16();
    qint16 i16() { return qint16(u16()); }
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    float f32();

    // A reader over [offset, offset + length) of this range.
    ByteReader range(qint64 offset, qint64 length) const;
    // Whether [offset, offset + length) lies inside this range.
    bool holds(qint64 offset, qint64 length) const;

private:
    const char* take(qsizetype count);

    const char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
};
