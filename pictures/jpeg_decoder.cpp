// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/jpeg_decoder.h"

#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <QElapsedTimer>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the decoder. Everything the decoder touches after the jump lives in this struct, reached
// through a pointer, so no local variable is left in an undefined state by the jump.
struct JpegSession {
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_progress_mgr progress {};
    QElapsedTimer clock;
    std::jmp_buf failed {};
    bool cutShort = false;
    bool tooLarge = false;
    QImage image;
};

JpegSession* sessionOf(j_common_ptr info)
{
    return static_cast<JpegSession*>(info->client_data);
}

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(sessionOf(info)->failed, 1);
}

// Warnings go nowhere, except that running out of data marks the picture as cut short:
// libjpeg would otherwise fill the missing rows with grey and call it a success.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        sessionOf(info)->cutShort = true;
}

// Called between the rows and scans libjpeg reads. A file of endlessly repeated scans would
// keep it busy for minutes; past the scan limit or the time limit it counts as too large.
void onProgress(j_common_ptr info)
{
    JpegSession* s = sessionOf(info);
    const qint64 scans = s->info.input_scan_number;
    const qint64 pixels = qint64(s->info.image_width) * s->info.image_height;
    if (scans > MaxJpegScans || scans * pixels > MaxJpegScanPixels || s->clock.elapsed() > MaxDecodeMilliseconds) {
        s->tooLarge = true;
        std::longjmp(s->failed, 1);
    }
}

// Adobe writes CMYK inverted; the others plainly.
QRgb cmykToRgb(const JSAMPLE* p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

bool decodeInto(JpegSession* s, const QByteArray* bytes)
{
    if (setjmp(s->failed))
        return false;
    jpeg_create_decompress(&s->info);
    s->info.progress = &s->progress;  // creating clears every field but the error manager
    jpeg_mem_src(&s->info, reinterpret_cast<const unsigned char*>(bytes->constData()),
                 static_cast<unsigned long>(bytes->size()));
    if (jpeg_read_header(&s->info, TRUE) != JPEG_HEADER_OK)
        return false;
    const qint64 width = s->info.image_width;
    const qint64 height = s->info.image_height;
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels) {
        s->tooLarge = true;
        return false;
    }
    const bool cmyk = s->info.jpeg_color_space == JCS_CMYK || s->info.jpeg_color_space == JCS_YCCK;
    s->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&s->info);
    s->image = QImage(int(s->info.output_width), int(s->info.output_height), QImage::Format_RGB32);
    if (s->image.isNull())
        return false;
    QByteArray cmykRow(cmyk ? qsizetype(s->info.output_width) * 4 : 0, Qt::Uninitialized);
    while (s->info.output_scanline < s->info.output_height && !s->cutShort) {
        const int y = int(s->info.output_scanline);
        auto* line = s->image.scanLine(y);
        JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(cmykRow.data()) : line;
        if (jpeg_read_scanlines(&s->info, &row, 1) != 1)
            return false;
        if (cmyk) {
            auto* out = reinterpret_cast<QRgb*>(line);
            for (JDIMENSION x = 0; x < s->info.output_width; ++x)
                out[x] = cmykToRgb(row + x * 4, s->info.saw_Adobe_marker);
        }
    }
    if (s->cutShort)
        return false;
    jpeg_finish_decompress(&s->info);
    return !s->cutShort;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes)
{
    JpegSession session;
    session.info.err = jpeg_std_error(&session.errors);
    session.info.client_data = &session;
    session.errors.error_exit = onError;
    session.errors.emit_message = onMessage;
    session.progress.progress_monitor = onProgress;
    session.clock.start();
    const bool decoded = decodeInto(&session, &bytes);
    jpeg_destroy_decompress(&session.info);
    if (session.tooLarge)
        failPicture(PictureFault::TooLarge);
    if (!decoded)
        failPicture(PictureFault::Broken);
    return session.image;
}
