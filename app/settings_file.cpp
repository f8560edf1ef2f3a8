// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/settings_file.h"

#include "common/ini_file.h"

#include <algorithm>

namespace {

QString groupPrefix(FormatGroup group)
{
    switch (group) {
    case FormatGroup::Dictionaries:
        return QStringLiteral("Dictionaries");
    case FormatGroup::Books:
        return QStringLiteral("Books");
    case FormatGroup::Commentaries:
        return QStringLiteral("Commentaries");
    }
    // Reached only by a value outside the enumeration; its keys would carry no prefix.
    return {};
}

} // namespace

// Books gives "BooksFontType", "BooksFontStyle" and so on. Reading and writing pick these keys by
// position, so the order here must stay that of the TextFormat fields.
std::array<QString, 5> formatKeys(FormatGroup group)
{
    const QString prefix = groupPrefix(group);
    return {prefix + QLatin1String("FontType"), prefix + QLatin1String("FontStyle"),
            prefix + QLatin1String("FontSize"), prefix + QLatin1String("FontColor"),
            prefix + QLatin1String("BackgroundColor")};
}

TextFormat readTextFormat(const IniFile& file, FormatGroup group)
{
    const std::array<QString, 5> keys = formatKeys(group);
    return TextFormat{file.value(SettingsKey::Format, keys[0]), file.value(SettingsKey::Format, keys[1]),
                      file.value(SettingsKey::Format, keys[2]), file.value(SettingsKey::Format, keys[3]),
                      file.value(SettingsKey::Format, keys[4])};
}

void writeTextFormat(const QString& path, FormatGroup group, const TextFormat& format)
{
    const std::array<QString, 5> keys = formatKeys(group);
    // Pointers avoid copying the strings; values[i] must belong to keys[i].
    const std::array<const QString*, 5> values = {&format.FontType, &format.FontStyle, &format.FontSize,
                                                  &format.FontColor, &format.BackgroundColor};
    for (std::size_t i = 0; i < keys.size(); ++i)
        iniWrite(path, SettingsKey::Format, keys[i], *values[i]);
}

TextStyle fontStyleOfName(const QString& name)
{
    TextStyle style;
    if (name == QLatin1String("Bold")) {
        style.bold = true;
    } else if (name == QLatin1String("Italic")) {
        style.italic = true;
    } else if (name == QLatin1String("BoldItalic")) {
        style.bold = true;
        style.italic = true;
    }
    return style;
}

QString fontStyleName(const TextStyle& chosen, const QString& previous)
{
    // The stored names cannot express underline or strike-out, so this test comes before those for
    // bold and italic.
    if (chosen.underline || chosen.strikeOut)
        return previous;
    if (chosen.bold && chosen.italic)
        return QStringLiteral("BoldItalic");
    if (chosen.bold)
        return QStringLiteral("Bold");
    if (chosen.italic)
        return QStringLiteral("Italic");
    return QStringLiteral("Normal");
}

int pointSizeToApply(int storedSize)
{
    return std::clamp(storedSize, 1, 1638);
}

StoredColor decodeColor(int value)
{
    StoredColor color;
    // The sign alone marks a system colour: -2147483643 has the low byte 5, so it gives system
    // index 5.
    if (value < 0) {
        color.system = true;
        color.systemIndex = value & 0xFF;
        return color;
    }
    // The byte above blue carries no colour.
    color.red = value & 0xFF;
    color.green = (value >> 8) & 0xFF;
    color.blue = (value >> 16) & 0xFF;
    return color;
}

int encodeColor(int red, int green, int blue)
{
    // Each part is cut to its low byte, so 256 becomes 0. Red 255, green 128 and blue 0 give
    // 33023. The result is never negative, so decodeColor cannot take it for a system colour.
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

StoredPlacement placementToStore(int top, int left, int width, int height, int screenWidth, int screenHeight)
{
    // The sums are made in 64 bits because a large position plus a size could overflow an int.
    // Touching the edge still counts as on screen: on a width of 1920, left 1336 with width 584
    // fits and left 1337 does not.
    const bool onScreen = top >= 0 && left >= 0 && qint64(top) + height <= screenHeight
                          && qint64(left) + width <= screenWidth;
    if (!onScreen)
        return centredPlacement(screenWidth, screenHeight);
    return StoredPlacement{SettingsKey::Installed, top, left, width, height};
}

StoredPlacement centredPlacement(int screenWidth, int screenHeight)
{
    // A 1920 by 1080 screen gives top 339 and left 668.
    return StoredPlacement{SettingsKey::DesktopCenter, (screenHeight - MinimumWindowHeight) / 2,
                           (screenWidth - MinimumWindowWidth) / 2, MinimumWindowWidth, MinimumWindowHeight};
}

WindowOrigin desktopCentre(int desktopWidth, int desktopHeight, int width, int height)
{
    // A window 1000 wide on a desktop 800 wide would start at -100, so it starts at 0 and
    // overhangs on the far side only.
    return WindowOrigin{std::max(0, (desktopWidth - width) / 2), std::max(0, (desktopHeight - height) / 2)};
}

namespace {

// One side: [start, start + length) against [first, first + room).
std::pair<qint64, qint64> boundedSide(qint64 start, qint64 length, qint64 first, qint64 room)
{
    // Cutting the length first keeps the upper bound of the later clamp from falling below its
    // lower one.
    length = std::clamp<qint64>(length, 0, room);
    // A window that only touches the edge counts as outside. The first test also stops a huge
    // start from reaching the sum, where it could overflow.
    const bool outside = start >= first + room || start + length <= first;
    // On a side from 0 to 1920 with length 600, a start of 2500 becomes 1320 and one of -700
    // becomes 0, while -100 overlaps and stays.
    if (outside)
        start = std::clamp<qint64>(start, first, first + room - length);
    return {start, length};
}

} // namespace

QRect boundedToDesktop(const OuterRect& stored, const QRect& desktop)
{
    // The sides are bounded independently, so a window off to the right keeps its top if it
    // overlaps vertically. Each start ends up within one desktop length of the desktop's own,
    // which lets the results go back to int.
    const auto [left, width] = boundedSide(stored.left, stored.width, desktop.left(), desktop.width());
    const auto [top, height] = boundedSide(stored.top, stored.height, desktop.top(), desktop.height());
    return QRect(int(left), int(top), int(width), int(height));
}
