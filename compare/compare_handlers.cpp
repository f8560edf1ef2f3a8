// SPDX-License-Identifier: GPL-2.0-or-later
// The second translation beside the book text: its tools, following the book view's place and
// what Tiveran.ini remembers of it.
#include "app/main_window.h"

#include "app/settings_file.h"
#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/handler_guard.h"
#include "compare/comparison.h"
#include "compare/row_spacing.h"
#include "compare/second_place.h"
#include "compare/share_divider.h"
#include "modules/kind_folders.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/chapter_marking.h"
#include "reader/part_text.h"
#include "ui/list_lookup.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// What the second view shows of its module, or the message of what went wrong there: a broken
// second module must not end the book view's own steps.
int showPart(RichTextView* view, const QString& programFolder, const QString& folder, const SecondPlace& place,
             const BookDescriptor& book)
{
    const CappedFile file = readMaterialText(materialTextPath(programFolder, folder, place.material));
    const bool numbered = (book.canonicalBible || book.apocrypha) && place.material >= 1
                          && place.label != QLatin1String("*");
    int verses = 0;
    // The text and its marks reach the layout as one change, as in the book view.
    view->editAtOnce([&] {
        view->replaceText(fromCp1251(
            extractPart(MarkerIndex(file.text), file.size, place.label, place.isLast, place.nextLabel)));
        verses = numbered ? int(markVerseNumbers(view, book.canonicalBible).size()) : 0;
        if (book.pictures)
            markPictureLinks(view);
    });
    view->setCaret(0);
    return verses;
}

} // namespace

void TGlOkno::addComparisonTools()
{
    comparison = new Comparison(this);
    PanIns->addAction(comparison->toggle);
    comparison->modulesInToolBar = PanIns->addWidget(comparison->modules);
    comparison->modulesInToolBar->setObjectName(QStringLiteral("compareModulesTool"));
    comparison->modulesInToolBar->setVisible(false);
}

void TGlOkno::connectComparison()
{
    Comparison& c = *comparison;
    // A screen reader toggles the tool bar button without a click, so no trigger comes; the
    // state set from code equals the stored one and runs nothing.
    connect(c.toggle, &QAction::toggled, this, [this](bool checked) {
        if (checked != comparison->stored.visible)
            runGuarded([this] { compareToggleClick(); });
    });
    connect(c.modules, &QComboBox::activated, this, [this] { runGuarded([this] { compareModulesChange(); }); });
    connect(c.divider, &ShareDivider::dragged, this, [this](int x) {
        const QRect area = comparison->area;
        if (area.width() <= 0)
            return;
        comparison->stored.share = std::clamp((x - area.x()) * 100 / area.width(), MinimumShare, MaximumShare);
        FormPaint();
    });
    followScrolling();

    c.view->setContextMenuPolicy(Qt::CustomContextMenu);
    c.view->addActions({KonMenKop, KonMenVyd});
    connect(c.view, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { KonMen->popup(comparison->view->viewport()->mapToGlobal(position)); });

    auto* nextView = new QShortcut(QKeySequence(Qt::Key_F6), this);
    nextView->setObjectName(QStringLiteral("compareNextView"));
    connect(nextView, &QShortcut::activated, this, [this] {
        if (comparison->view->isVisible())
            (OblTekKnig->hasFocus() ? static_cast<QWidget*>(comparison->view) : OblTekKnig)
                ->setFocus(Qt::ShortcutFocusReason);
    });
}

void TGlOkno::compareToggleClick()
{
    comparison->stored.visible = comparison->toggle->isChecked();
    showComparison();
}

void TGlOkno::compareModulesChange()
{
    comparison->stored.title = comparison->modules->currentText();
    followInSecondView();
}

void TGlOkno::showComparison()
{
    Comparison& c = *comparison;
    const bool visible = c.stored.visible;
    c.toggle->setChecked(visible);
    c.modulesInToolBar->setVisible(visible);
    c.view->setVisible(visible);
    c.divider->setVisible(visible);
    if (!visible) {
        const QSignalBlocker quiet(OblTekKnig);
        removeRowSpacing(*OblTekKnig->document());
        c.alignedAt[0] = c.alignedAt[1] = QSize();
    }
    FormPaint();
    if (visible)
        followInSecondView();
}

void TGlOkno::fillSecondModules()
{
    Comparison& c = *comparison;
    const QString listedFor = state.BookFolders + QLatin1Char('|') + QString::number(PerKnig->currentIndex());
    if (listedFor == c.modulesListedFor)
        return;
    c.modulesListedFor = listedFor;
    const QSignalBlocker quiet(c.modules);
    c.modules->clear();
    const QStringList folders = folderListNames(state.BookFolders);
    for (int i = 0; i < PerKnig->count() && i < folders.size(); ++i) {
        if (i != PerKnig->currentIndex())
            c.modules->addItem(PerKnig->caption(i), folders[i]);
    }
    c.modules->setCurrentIndex(std::max(0, findEntryIgnoringCase(c.modules, c.stored.title)));
}

// The same place in the second module: called wherever the book view's part changes.
void TGlOkno::followInSecondView()
{
    Comparison& c = *comparison;
    if (!c.stored.visible)
        return;
    fillSecondModules();

    RichTextView* view = c.view;
    view->clear();
    // The book view's format, set only when it differs: a change lays the view out again.
    if (view->font() != OblTekKnig->font())
        view->setFont(OblTekKnig->font());
    if (view->palette() != OblTekKnig->palette())
        view->setPalette(OblTekKnig->palette());
    view->applyDefaultFormat();
    c.secondVerses = 0;
    const QString folder = c.modules->currentData().toString();
    if (!folder.isEmpty() && !state.CurrentBook.isEmpty()) {
        try {
            const BookDescriptor second = readBookDescriptor(
                c.descriptor.load(moduleDescriptorPath(state.ProgramFolder, KindFolder::Books, folder)));
            const std::optional<SecondPlace> place = secondPlace(
                readBookDescriptor(bookDescriptor()), SpisMatKnig->currentIndex(), SpisCHasMat->currentText(), second);
            if (place)
                c.secondVerses = showPart(view, state.ProgramFolder, folder, *place, second);
        } catch (const AppError& error) {
            view->replaceText(error.message());
        }
    }
    alignFromTop();
}

void TGlOkno::restoreComparison(const IniFile& settings)
{
    comparison->stored = readCompareState(settings);
    using namespace CompareKey;
    comparison->sectionStored = !settings.value(Section, Visible).isEmpty() || !settings.value(Section, Title).isEmpty()
                                || !settings.value(Section, Share).isEmpty();
    showComparison();
}

// Files that never held the section stay without it until the second view is used.
void TGlOkno::storeComparison()
{
    Comparison& c = *comparison;
    if (c.modules->currentIndex() >= 0)
        c.stored.title = c.modules->currentText();
    if (!c.sectionStored && c.stored == CompareState())
        return;
    using namespace CompareKey;
    iniWriteAll(state.ProgramFolder + SettingsKey::File,
                {{Section, Visible, yesNo(c.stored.visible)},
                 {Section, Title, c.stored.title},
                 {Section, Share, QString::number(c.stored.share)}});
}
