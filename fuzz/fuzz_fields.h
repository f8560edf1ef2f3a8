// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/cp1251.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstring>
#include <memory>
#include <vector>

// Byte that cuts a fuzz input into fields, so that the mutator grows, shrinks and drops each
// field on its own and a seed shows its parts.
inline constexpr char FieldSeparator = '\x1f';

// The fields of an input in order. A field that is not there reads as empty; rest() takes
// everything left, separators included. Each field is a copy in a buffer of exactly its size,
// so that AddressSanitizer catches a read even one byte past its end; the fields live as long
// as this object.
class FuzzFields final {
public:
    explicit FuzzFields(const QByteArray& input) : input_(input) {}
    FuzzFields(const FuzzFields&) = delete;
    FuzzFields& operator=(const FuzzFields&) = delete;

    QByteArray next()
    {
        if (pos_ >= input_.size())
            return {};
        qsizetype end = input_.indexOf(FieldSeparator, pos_);
        if (end < 0)
            end = input_.size();
        const QByteArray field = exactCopy(pos_, end - pos_);
        pos_ = end + 1;
        return field;
    }

    QByteArray rest()
    {
        const QByteArray all = pos_ < input_.size() ? exactCopy(pos_, input_.size() - pos_) : QByteArray();
        pos_ = input_.size();
        return all;
    }

    // The first byte of the next field, 0 when it is empty: a field of switches.
    quint8 nextByte()
    {
        const QByteArray field = next();
        return field.isEmpty() ? 0 : quint8(field[0]);
    }

private:
    QByteArray exactCopy(qsizetype from, qsizetype size)
    {
        if (size == 0)
            return {};
        buffers_.push_back(std::make_unique<char[]>(std::size_t(size)));
        std::memcpy(buffers_.back().get(), input_.constData() + from, std::size_t(size));
        return QByteArray::fromRawData(buffers_.back().get(), size);
    }

    QByteArray input_;
    qsizetype pos_ = 0;
    std::vector<std::unique_ptr<char[]>> buffers_;
};

inline QByteArray joinFields(const QList<QByteArray>& fields)
{
    QByteArray input;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            input += FieldSeparator;
        input += fields[i];
    }
    return input;
}

// CP1251 text, except that the byte 0x01 and the two bytes after it (little-endian) give any
// UTF-16 unit, so characters the code page lacks and lone surrogates are reached too.
inline QString fuzzText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x01' && i + 2 < bytes.size()) {
            text += QChar(char16_t(quint8(bytes[i + 1]) | quint8(bytes[i + 2]) << 8));
            i += 2;
        } else {
            text += fromCp1251(bytes.sliced(i, 1));
        }
    }
    return text;
}
