// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading: for every type the viewer opens (BMP, ICO, JPEG, WMF and EMF through our
// metafile players) any bytes give either a picture within the size limits or the loader's own
// error naming the picture as broken or too large, within 2.5 times the loader's time limit of
// processor time; never a crash, another exception, a hang (-timeout) or memory beyond the run's
// limit (-rss_limit_mb). Processor time, not the clock, so a loaded machine reports no false
// slowness.
//
// Input: one byte choosing the file name's extension, then the file's bytes.
#include "fuzz/fuzz_target.h"
#include "fuzz/picture_seeds.h"

#include "common/app_error.h"
#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"
#include "pictures/picture_loader.h"

#include <QGuiApplication>
#include <QStringList>
#include <ctime>

namespace {

const QStringList Extensions {QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("jpg"),
                              QStringLiteral("jpeg"), QStringLiteral("wmf"), QStringLiteral("emf")};

// The players draw text, which needs the fonts of a GUI application; no window is shown.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_pictures";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

QByteArray withExtension(int extension, const QByteArray& file)
{
    return char(extension) + file;
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    ensureApplication();
    if (input.isEmpty())
        return;
    const QString name = QStringLiteral("picture.") + Extensions[quint8(input[0]) % Extensions.size()];
    const std::clock_t started = std::clock();
    const auto checkTime = [started] {
        FUZZ_CHECK(double(std::clock() - started) * 1000 / CLOCKS_PER_SEC <= 2.5 * MaxDecodeMilliseconds);
    };
    try {
        // The file's last byte is the input's last one, so a read past it is caught.
        const QImage image = decodePicture(QByteArray::fromRawData(input.constData() + 1, input.size() - 1), name, name);
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(image.width() <= MaxPictureSide && image.height() <= MaxPictureSide);
        FUZZ_CHECK(qint64(image.width()) * image.height() <= MaxPicturePixels);
        checkTime();
    } catch (const AppError& error) {
        checkTime();
        FUZZ_CHECK(error.message() == pictureLoadError(name, PictureFault::Broken).message()
                   || error.message() == pictureLoadError(name, PictureFault::TooLarge).message());
    }
}

QList<QByteArray> seedInputs()
{
    ensureApplication();
    QList<QByteArray> seeds;
    const QList<QList<QByteArray>> byType {bmpSeeds(), icoSeeds(), jpegSeeds(), jpegSeeds().mid(0, 1), wmfSeeds(),
                                           emfSeeds()};
    for (qsizetype type = 0; type < byType.size(); ++type) {
        for (const QByteArray& file : byType[type])
            seeds.append(withExtension(int(type), file));
    }
    return seeds;
}
