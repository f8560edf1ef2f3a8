// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/text_style.h"

#include <QRect>
#include <QString>
#include <array>

class IniFile;

// Sections, keys and stored words of Tiveran.ini.
namespace SettingsKey {
inline const QString File = QStringLiteral("Tiveran.ini");

inline const QString MainWindow = QStringLiteral("MainWindow");
inline const QString Top = QStringLiteral("Top");
inline const QString Left = QStringLiteral("Left");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString State = QStringLiteral("State");
inline const QString Position = QStringLiteral("Position");

inline const QString Panels = QStringLiteral("Panels");
inline const QString Right = QStringLiteral("Right");
inline const QString LeftLower = QStringLiteral("LeftLower");
inline const QString RightLower = QStringLiteral("RightLower");
inline const QString LeftVisible = QStringLiteral("LeftVisible");

inline const QString Format = QStringLiteral("Format");
inline const QString Dictionaries = QStringLiteral("Dictionaries");
inline const QString Commentaries = QStringLiteral("Commentaries");
inline const QString Selected = QStringLiteral("Selected");
inline const QString CasualWord = QStringLiteral("CasualWord");

inline const QString Maximized = QStringLiteral("Maximized");
inline const QString Normal = QStringLiteral("Normal");
inline const QString Installed = QStringLiteral("Installed");
inline const QString DesktopCenter = QStringLiteral("DesktopCenter");
} // namespace SettingsKey


// Font and background of one rich-text view, each field kept as the text it was stored as, so a
// value nobody changes is written back unchanged.
struct TextFormat {
    QString FontType;
    QString FontStyle;
    QString FontSize;
    QString FontColor;
    QString BackgroundColor;

    bool operator==(const TextFormat&) const = default;
};

// The format groups in the order they are read, written and applied.
enum class FormatGroup { Dictionaries, Books, Commentaries };
inline constexpr std::array<FormatGroup, 3> FormatGroups = {FormatGroup::Dictionaries, FormatGroup::Books,
                                                            FormatGroup::Commentaries};

// The five keys of a group in the order FontType, FontStyle, FontSize, FontColor, BackgroundColor.
std::array<QString, 5> formatKeys(FormatGroup group);
TextFormat readTextFormat(const IniFile& file, FormatGroup group);
// Writes the five keys in order; a failed write throws and leaves the keys before it written.
void writeTextFormat(const QString& path, FormatGroup group, const TextFormat& format);

// "Bold", "Italic" and "BoldItalic", compared exactly; anything else is regular. Never underline
// or strike-out.
TextStyle fontStyleOfName(const QString& name);
// The name stored for a chosen style; a style with underline or strike-out keeps `previous`.
QString fontStyleName(const TextStyle& chosen, const QString& previous);

// Rich-text views take whole point sizes from 1 to 1638; a stored size outside is brought inside.
int pointSizeToApply(int storedSize);

// A stored colour: red + 256 * green + 65536 * blue, or, when negative, the system colour whose
// index is the low byte.
struct StoredColor {
    bool system = false;
    int systemIndex = 0;
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const StoredColor&) const = default;
};

StoredColor decodeColor(int value);
int encodeColor(int red, int green, int blue);

inline constexpr int MinimumWindowWidth = 584;
inline constexpr int MinimumWindowHeight = 402;

// What the close stores of the window's outer rectangle.
struct StoredPlacement {
    QString position;  // "Installed" or "DesktopCenter"
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;

    bool operator==(const StoredPlacement&) const = default;
};

// A window lying wholly on the primary screen keeps its rectangle; any other is stored at the
// minimum size centred on that screen (the division truncating toward zero, negative on a
// screen smaller than the minimum).
StoredPlacement placementToStore(int top, int left, int width, int height, int screenWidth, int screenHeight);
StoredPlacement centredPlacement(int screenWidth, int screenHeight);

// Where a window of the given outer size opens centred on the desktop: never left of or above 0.
struct WindowOrigin {
    int left = 0;
    int top = 0;

    bool operator==(const WindowOrigin&) const = default;
};
WindowOrigin desktopCentre(int desktopWidth, int desktopHeight, int width, int height);

// The outer rectangle a restored window is given. Stored values are whatever the file holds, so
// they are bounded before any of them reaches the window system: a side longer than the desktop's
// is cut to it, and a window lying wholly off the desktop is moved back to its nearest edge. One
// that overlaps the desktop keeps its place.
struct OuterRect {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};
QRect boundedToDesktop(const OuterRect& stored, const QRect& desktop);
