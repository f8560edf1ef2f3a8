// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/text_format.h"

#include "app/settings_file.h"
#include "common/strict_int.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>

namespace {

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The stored indexes are those of the original desktop's system colours (window 5, window
// text 8, highlight 13, button face 15, ...), matched to the palette entry drawn the same way.
std::optional<SystemColorRole> systemColorRole(int index)
{
    constexpr QPalette::ColorGroup active = QPalette::Active;
    switch (index) {
    case 0:   // scroll bar
    case 10:  // active border
    case 11:  // inactive border
    case 15:  // button face
        return SystemColorRole{active, QPalette::Button};
    case 1:   // desktop
    case 12:  // application workspace
    case 16:  // button shadow
        return SystemColorRole{active, QPalette::Dark};
    case 2:   // active caption
    case 13:  // highlight
    case 27:  // gradient of the active caption
    case 29:  // highlighted menu item
        return SystemColorRole{active, QPalette::Highlight};
    case 3:   // inactive caption
    case 28:  // gradient of the inactive caption
        return SystemColorRole{QPalette::Inactive, QPalette::Mid};
    case 4:   // menu
    case 30:  // menu bar
        return SystemColorRole{active, QPalette::Window};
    case 5:  // window
        return SystemColorRole{active, QPalette::Base};
    case 6:   // window frame
    case 21:  // dark 3-D shadow
        return SystemColorRole{active, QPalette::Shadow};
    case 7:  // menu text
        return SystemColorRole{active, QPalette::WindowText};
    case 8:  // window text
        return SystemColorRole{active, QPalette::Text};
    case 9:   // caption text
    case 14:  // highlighted text
        return SystemColorRole{active, QPalette::HighlightedText};
    case 17:  // grey text
        return SystemColorRole{QPalette::Disabled, QPalette::Text};
    case 18:  // button text
        return SystemColorRole{active, QPalette::ButtonText};
    case 19:  // inactive caption text
        return SystemColorRole{QPalette::Inactive, QPalette::WindowText};
    case 20:  // button highlight
        return SystemColorRole{active, QPalette::Light};
    case 22:  // light 3-D edge
        return SystemColorRole{active, QPalette::Midlight};
    case 23:  // tool tip text
        return SystemColorRole{active, QPalette::ToolTipText};
    case 24:  // tool tip background
        return SystemColorRole{active, QPalette::ToolTipBase};
    case 26:  // hot-tracked item
        return SystemColorRole{active, QPalette::Link};
    default:
        return std::nullopt;
    }
}

void mergeIntoSelection(QTextCursor& cursor, const QTextCharFormat& format)
{
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
}

} // namespace

QColor storedColor(const QString& text, QPalette::ColorRole fallback)
{
    const StoredColor color = decodeColor(toIntStrict(text));
    if (!color.system)
        return QColor(color.red, color.green, color.blue);
    const QPalette palette = QGuiApplication::palette();
    const std::optional<SystemColorRole> role = systemColorRole(color.systemIndex);
    return role ? palette.color(role->group, role->role) : palette.color(QPalette::Active, fallback);
}

QFont storedFont(const TextFormat& format)
{
    const TextStyle style = fontStyleOfName(format.FontStyle);
    QFont font(format.FontType);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setPointSize(pointSizeToApply(toIntStrict(format.FontSize)));
    return font;
}

void ApplyTextFormat(QTextEdit* view, const TextFormat& format)
{
    QTextCursor cursor(view->document());
    cursor.select(QTextCursor::Document);

    // The attributes go on one after another, so a bad size leaves face and style applied.
    QTextCharFormat face;
    face.setFontFamilies({format.FontType});
    mergeIntoSelection(cursor, face);
    const TextStyle style = fontStyleOfName(format.FontStyle);
    QTextCharFormat styled;
    styled.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    styled.setFontItalic(style.italic);
    styled.setFontUnderline(false);
    styled.setFontStrikeOut(false);
    mergeIntoSelection(cursor, styled);
    QTextCharFormat sized;
    sized.setFontPointSize(pointSizeToApply(toIntStrict(format.FontSize)));
    mergeIntoSelection(cursor, sized);
    QTextCharFormat colored;
    colored.setForeground(storedColor(format.FontColor, QPalette::Text));
    mergeIntoSelection(cursor, colored);

    cursor.setPosition(0);
    view->setTextCursor(cursor);

    // Text put into the view later is drawn in the view's font and text colour.
    view->setFont(storedFont(format));
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, storedColor(format.FontColor, QPalette::Text));
    view->setPalette(palette);

    palette.setColor(QPalette::Base, storedColor(format.BackgroundColor, QPalette::Base));
    view->setPalette(palette);
}
