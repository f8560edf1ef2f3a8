// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading for the viewer: a 2,000 x 2,000 JPEG through our libjpeg decoder against Qt's
// own JPEG reader on the same bytes, and a metafile of 10,000 drawing records through our
// player against drawing the same shapes straight onto an image with QPainter (the least any
// player must do). Each figure is the median of several runs; the target is 100 ms apiece.
#include "bench_support.h"

#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Runs = 9;
constexpr int Side = 2000;
constexpr int Records = 10000;
constexpr int MetafileSide = 960;  // 254 mm at 96 dots per inch

double medianMs(const std::function<QImage()>& run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (run().isNull())
            std::abort();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

// A photograph-like picture: smooth gradients with noise, so the JPEG is not trivially small.
QByteArray photoJpeg()
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgb((x / 8 + noise) & 255, (y / 8 + noise) & 255, ((x + y) / 16 + noise) & 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        std::abort();
    return bytes;
}

void put(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

struct Shape {
    QRect box;
    QRgb colour = 0;
    bool ellipse = false;
};

QList<Shape> shapes()
{
    QList<Shape> result;
    QRandomGenerator random(11);
    // Each shape takes four records: brush, select, shape, delete.
    for (int i = 0; i < Records / 4; ++i) {
        const int x = int(random.bounded(MetafileSide - 60));
        const int y = int(random.bounded(MetafileSide - 60));
        result.append({QRect(x, y, 10 + int(random.bounded(50)), 10 + int(random.bounded(50))),
                       qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))), i % 2 == 1});
    }
    return result;
}

// An EMF on a reference device of 96 dots per inch holding the shapes.
QByteArray shapesEmf(const QList<Shape>& list)
{
    QByteArray body;
    const auto record = [&body](quint32 type, std::initializer_list<qint64> values) {
        put(body, type);
        put(body, quint32(8 + 4 * values.size()));
        for (qint64 v : values)
            put(body, quint32(v));
    };
    for (const Shape& shape : list) {
        const quint32 ref = quint32(qRed(shape.colour) | (qGreen(shape.colour) << 8) | (qBlue(shape.colour) << 16));
        record(39, {1, 0, ref, 0});
        record(37, {1});
        const QRect& b = shape.box;
        record(shape.ellipse ? 42 : 43, {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
        record(40, {1});
    }
    record(14, {0, 0, 20});
    QByteArray header;
    for (qint64 v : std::initializer_list<qint64> {1, 88, 0, 0, MetafileSide - 1, MetafileSide - 1, 0, 0, 25400, 25400, 0x464D4520, 0x10000})
        put(header, quint32(v));
    for (qint64 v : std::initializer_list<qint64> {88 + body.size(), Records, 2, 0, 0, 0, 960, 960, 254, 254})
        put(header, quint32(v));
    return header + body;
}

QImage drawDirectly(const QList<Shape>& list)
{
    QImage image(MetafileSide, MetafileSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const Shape& shape : list) {
        painter.setPen(Qt::black);
        painter.setBrush(QColor(shape.colour));
        if (shape.ellipse)
            painter.drawEllipse(shape.box);
        else
            painter.drawRect(shape.box);
    }
    return image;
}

void report(const char* what, double ours, const char* reference, double theirs)
{
    std::printf("%s: ours %.1f ms, %s %.1f ms, ratio %.2f (target: at most 100 ms)\n", what, ours, reference,
                theirs, ours / theirs);
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenUnlessSet();
    QGuiApplication app(argc, argv);

    const QByteArray jpeg = photoJpeg();
    const double ourJpeg = medianMs([&] { return decodePicture(jpeg, QStringLiteral("photo.jpg"), QString()); });
    const double qtJpeg = medianMs([&] { return QImage::fromData(jpeg, "jpeg"); });
    std::printf("JPEG of %d x %d pixels, %lld bytes\n", Side, Side, static_cast<long long>(jpeg.size()));
    report("JPEG", ourJpeg, "Qt's reader", qtJpeg);

    const QList<Shape> list = shapes();
    const QByteArray emf = shapesEmf(list);
    const double ourEmf = medianMs([&] { return decodePicture(emf, QStringLiteral("shapes.emf"), QString()); });
    const double direct = medianMs([&] { return drawDirectly(list); });
    std::printf("EMF of %d records, %lld bytes\n", Records, static_cast<long long>(emf.size()));
    report("EMF", ourEmf, "plain QPainter", direct);
    return 0;
}
