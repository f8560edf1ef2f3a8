// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/settings_file.h"
#include "ui/dialog_seam.h"

#include <QDialog>
#include <array>

class TGlOkno;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QWidget;

// The settings dialog "Настройки", created once after the main window and shown modally. It
// keeps a working copy of the three stored formats between openings.
class TOknoNas final : public QDialog {
    Q_OBJECT

public:
    explicit TOknoNas(TGlOkno* mainWindow);

    QPushButton* Otm = nullptr;
    QTabWidget* PerNas = nullptr;
    QWidget* OblNasFor = nullptr;
    QGroupBox* ForSlov = nullptr;
    QPushButton* KnopSHrSlov = nullptr;
    QPushButton* KnopFonSlov = nullptr;
    QGroupBox* ForKnig = nullptr;
    QPushButton* KnopSHrKnig = nullptr;
    QPushButton* KnopFonKnig = nullptr;
    QGroupBox* ForKom = nullptr;
    QPushButton* KnopSHrKom = nullptr;
    QPushButton* KnopFonKom = nullptr;
    QWidget* OblNasSlov = nullptr;
    QCheckBox* SluchSlovo = nullptr;
    QPushButton* OK = nullptr;

    FontDialog DialSHrSlov{QStringLiteral("DialSHrSlov")};
    FontDialog DialSHrKnig{QStringLiteral("DialSHrKnig")};
    FontDialog DialSHrKom{QStringLiteral("DialSHrKom")};
    ColorDialog DialFonSlov{QStringLiteral("DialFonSlov")};
    ColorDialog DialFonKnig{QStringLiteral("DialFonKnig")};
    ColorDialog DialFonKom{QStringLiteral("DialFonKom")};

    void FormShow();
    void KnopSHrSlovClick();
    void KnopSHrKnigClick();
    void KnopSHrKomClick();
    void KnopFonSlovClick();
    void KnopFonKnigClick();
    void KnopFonKomClick();
    void OKClick();
    void OtmClick();

    // Esc and the close box cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct GroupNames {
        const char* group;
        const char* fontButton;
        const char* backgroundButton;
    };
    // `texts` says whose format the group sets ("словарей"), for the buttons' spoken names.
    QGroupBox* buildGroup(QWidget* page, const GroupNames& names, const QString& caption, const QString& texts,
                          QPoint place, QPushButton*& fontButton, QPushButton*& backgroundButton);
    void placeControls();
    void chooseFont(FontDialog& dialog, TextFormat& format);
    void chooseBackground(ColorDialog& dialog, TextFormat& format);

    TGlOkno* mainWindow_ = nullptr;
    // Dictionaries, Books, Commentaries, in the order of FormatGroups.
    std::array<TextFormat, 3> workingCopy_;
    bool shownBefore_ = false;
};
