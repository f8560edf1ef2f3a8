// SPDX-License-Identifier: GPL-2.0-or-later
// The settings dialog's handlers: FormShow, the KnopSHr* font and KnopFon* colour buttons, OKClick.
#include "app/options/options_dialog.h"

#include "app/main_window.h"
#include "app/text_format.h"
#include "common/ini_file.h"
#include "common/strict_int.h"
#include "reader/place_opening.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QCheckBox>
#include <QFontInfo>

namespace {

// Face and style go into the dialog before the size is converted, and the font before the
// colour, so a bad number leaves what came before it set.
void setUpFontDialog(FontDialog& dialog, const TextFormat& format)
{
    FontChoice choice = dialog.current();
    const TextStyle style = fontStyleOfName(format.FontStyle);
    choice.font.setFamily(format.FontType);
    choice.font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    choice.font.setItalic(style.italic);
    choice.font.setUnderline(false);
    choice.font.setStrikeOut(false);
    dialog.setCurrent(choice);
    choice.font.setPointSize(pointSizeToApply(toIntStrict(format.FontSize)));
    dialog.setCurrent(choice);
    choice.color = storedColor(format.FontColor, QPalette::Text);
    dialog.setCurrent(choice);
}

// QFont::pointSize gives -1 for a font whose size was set in pixels; the size of the font actually
// matched is used then.
int pointsOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return QFontInfo(font).pointSize();
}

// The number goes through encodeColor from red, green and blue alone, so any transparency in the
// chosen colour is dropped.
QString colorNumber(const QColor& color)
{
    return QString::number(encodeColor(color.red(), color.green(), color.blue()));
}

} // namespace

// Reads the settings file again at every opening, which is how choices left in workingCopy_ by a
// cancelled dialog are discarded. The three formats are loaded in full before any font or colour
// dialog is set up, so a bad number met in the second loop still leaves a complete working copy
// for OKClick to write.
void TOknoNas::FormShow()
{
    const IniFile file = IniFile::load(mainWindow_->state.ProgramFolder + SettingsKey::File);
    for (std::size_t i = 0; i < FormatGroups.size(); ++i)
        workingCopy_[i] = readTextFormat(file, FormatGroups[i]);
    SluchSlovo->setChecked(isYes(file.value(SettingsKey::Dictionaries, SettingsKey::CasualWord)));

    // Both arrays must keep the order of FormatGroups, because one index picks the group, its
    // working copy and its two dialogs.
    const std::array<FontDialog*, 3> fontDialogs = {&DialSHrSlov, &DialSHrKnig, &DialSHrKom};
    const std::array<ColorDialog*, 3> colorDialogs = {&DialFonSlov, &DialFonKnig, &DialFonKom};
    for (std::size_t i = 0; i < FormatGroups.size(); ++i) {
        setUpFontDialog(*fontDialogs[i], workingCopy_[i]);
        colorDialogs[i]->setCurrent(storedColor(workingCopy_[i].BackgroundColor, QPalette::Base));
    }
}

// Changes only the working copy: nothing reaches the file or the main window before OKClick, and a
// cancelled font dialog leaves the format as it was.
void TOknoNas::chooseFont(FontDialog& dialog, TextFormat& format)
{
    if (!dialog.execute(this))
        return;
    const FontChoice& chosen = dialog.current();
    // The format stores bold as yes or no, so weights are cut at Bold: DemiBold counts as not
    // bold, Black as bold.
    const TextStyle style{chosen.font.weight() >= QFont::Bold, chosen.font.italic(), chosen.font.underline(),
                               chosen.font.strikeOut()};
    format.FontType = chosen.font.family();
    format.FontStyle = fontStyleName(style, format.FontStyle);
    format.FontSize = QString::number(pointsOf(chosen.font));
    format.FontColor = colorNumber(chosen.color);
}

void TOknoNas::chooseBackground(ColorDialog& dialog, TextFormat& format)
{
    if (dialog.execute(this))
        format.BackgroundColor = colorNumber(dialog.current());
}

void TOknoNas::KnopSHrSlovClick()
{
    chooseFont(DialSHrSlov, workingCopy_[0]);
}

void TOknoNas::KnopSHrKnigClick()
{
    chooseFont(DialSHrKnig, workingCopy_[1]);
}

void TOknoNas::KnopSHrKomClick()
{
    chooseFont(DialSHrKom, workingCopy_[2]);
}

void TOknoNas::KnopFonSlovClick()
{
    chooseBackground(DialFonSlov, workingCopy_[0]);
}

void TOknoNas::KnopFonKnigClick()
{
    chooseBackground(DialFonKnig, workingCopy_[1]);
}

void TOknoNas::KnopFonKomClick()
{
    chooseBackground(DialFonKom, workingCopy_[2]);
}

// Writes the file first, then brings the main window's three views into line with it. Since
// accept() comes last, an exception from an earlier step leaves the dialog open with its working
// copy intact.
void TOknoNas::OKClick()
{
    TGlOkno& window = *mainWindow_;
    const QString path = window.state.ProgramFolder + SettingsKey::File;
    for (std::size_t i = 0; i < FormatGroups.size(); ++i)
        writeTextFormat(path, FormatGroups[i], workingCopy_[i]);
    iniWrite(path, SettingsKey::Dictionaries, SettingsKey::CasualWord, yesNo(SluchSlovo->isChecked()));

    ApplyTextFormat(window.OblSlovStat, workingCopy_[0]);
    // The handler for opening a headword is reused to show the article again after the format
    // change; without a dictionary tab there is nothing to show.
    if (window.PerSlov->count() > 0)
        window.SpisSlovDblClick();
    ApplyTextFormat(window.OblTekKnig, workingCopy_[1]);
    if (window.PerKnig->count() > 0)
        PlaceOpening(window, OpeningKind::Unrecorded).showPart();
    ApplyTextFormat(window.OblKom, workingCopy_[2]);
    accept();
}

// The base class is named explicitly because the reject() override calls this method; a plain
// reject() would recurse without end.
void TOknoNas::OtmClick()
{
    QDialog::reject();
}
