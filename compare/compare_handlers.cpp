// The second translation beside the book text: its tools, following the book view's place, its
// placement beside the book view and what Tiveran.ini remembers of it.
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

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// Rows are lined up this many screenfuls below the top of the view at a time.
constexpr int ScreensAhead = 3;

qreal seenBottom(const RichTextView* view, int screens)
{
    return view->verticalScrollBar()->value() + qreal(screens) * view->viewport()->height();
}

// A text view learns of its document's new height from Qt's layout only later, on a timer; the
// other view's scroll position has to fit at once.
void updateScrollRange(RichTextView* view)
{
    QAbstractTextDocumentLayout* layout = view->document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

// What the second view shows of its module, or the message of what went wrong there: a broken
// second module must not end the book view's own steps.
int showPart(RichTextView* view, const QString& programFolder, const QString& folder, const SecondPlace& place,
             const BookDescriptor& book)
{
    const CappedFile file = readMaterialText(materialTextPath(programFolder, folder, place.material));
    view->replaceText(fromCp1251(
        extractPart(MarkerIndex(file.text), file.size, place.label, place.isLast, place.nextLabel)));
    const bool numbered = (book.canonicalBible || book.apocrypha) && place.material >= 1
                          && place.label != QLatin1String("*");
    const int verses = numbered ? int(markVerseNumbers(view, book.canonicalBible).size()) : 0;
    if (book.pictures)
        markPictureLinks(view);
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
    connect(c.toggle, &QAction::triggered, this, [this] { runGuarded([this] { compareToggleClick(); }); });
    connect(c.modules, &QComboBox::activated, this, [this] { runGuarded([this] { compareModulesChange(); }); });
    connect(c.divider, &ShareDivider::dragged, this, [this](int x) {
        const QRect area = comparison->area;
        if (area.width() <= 0)
            return;
        comparison->stored.share = std::clamp((x - area.x()) * 100 / area.width(), MinimumShare, MaximumShare);
        FormPaint();
    });

    // Rows line up at the same height in both documents, so one scroll position fits both. A
    // scroll position changes also while Qt lays a text out, when the text must not change: rows
    // further down are lined up once that is over.
    const auto follow = [this](RichTextView* from, RichTextView* to) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] {
            Comparison& c = *comparison;
            if (c.syncingScroll)
                return;
            c.syncingScroll = true;
            updateScrollRange(to);
            to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
            c.syncingScroll = false;
            if (c.alignPending || !needsAligning(from))
                return;
            c.alignPending = true;
            QTimer::singleShot(0, this, [this, from, to] {
                comparison->alignPending = false;
                runGuarded([this, from, to] { alignSeenRows(from, to); });
            });
        });
    };
    follow(OblTekKnig, c.view);
    follow(c.view, OblTekKnig);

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
    view->setFont(OblTekKnig->font());
    view->setPalette(OblTekKnig->palette());
    view->clear();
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
    const bool syncing = std::exchange(c.syncingScroll, true);
    alignComparison(seenBottom(OblTekKnig, ScreensAhead));
    view->verticalScrollBar()->setValue(OblTekKnig->verticalScrollBar()->value());
    c.syncingScroll = syncing;
}

// Lines the rows up from the top down to `bottom` (or a verse further), from the texts as they
// stand without our spacing.
void TGlOkno::alignComparison(qreal bottom)
{
    Comparison& c = *comparison;
    const QSignalBlocker quiet(OblTekKnig);
    QTextDocument& first = *OblTekKnig->document();
    QTextDocument& second = *c.view->document();
    removeRowSpacing(first);
    removeRowSpacing(second);
    const QList<VersePosition> firstVerses = versePositions(first, VybStih->isEnabled() ? SpisStih->count() : 0);
    const QList<VersePosition> secondVerses = versePositions(second, c.secondVerses);
    const int through = std::max(lastVerseAbove(first, firstVerses, bottom), lastVerseAbove(second, secondVerses, bottom));
    const MeasuredColumn left = measureVerseColumn(first, firstVerses, through);
    const MeasuredColumn right = measureVerseColumn(second, secondVerses, through);
    const RowSpacing spacing = alignVerseRows(left.column, right.column);
    applyRowSpacing(first, left, spacing.left);
    applyRowSpacing(second, right, spacing.right);

    c.alignedWhole = left.endPosition < 0 && right.endPosition < 0;
    c.alignedDownTo = left.endPosition >= 0 ? blockTop(first, left.endPosition)
                      : right.endPosition >= 0 ? blockTop(second, right.endPosition)
                                               : 0;
    c.alignedAt[0] = OblTekKnig->viewport()->size();
    c.alignedAt[1] = c.view->viewport()->size();
    updateScrollRange(OblTekKnig);
    updateScrollRange(c.view);
}

bool TGlOkno::needsAligning(const RichTextView* scrolled) const
{
    const Comparison& c = *comparison;
    return c.stored.visible && !c.alignedWhole && seenBottom(scrolled, 2) > c.alignedDownTo;
}

// A view scrolled towards rows not lined up yet has them lined up, its top line kept where it
// is on screen, and the other view follows.
void TGlOkno::alignSeenRows(RichTextView* scrolled, RichTextView* other)
{
    if (!needsAligning(scrolled))
        return;
    const bool syncing = std::exchange(comparison->syncingScroll, true);
    realignKeepingTop(scrolled);
    other->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->value());
    comparison->syncingScroll = syncing;
}

void TGlOkno::realignKeepingTop(RichTextView* view)
{
    const QTextCursor top = view->cursorForPosition(QPoint(0, 1));
    const int before = view->cursorRect(top).top();
    alignComparison(seenBottom(view, ScreensAhead));
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + view->cursorRect(top).top() - before);
}

// Run by FormPaint once the book view fills its strip: it gives up the share of the width that
// the second view takes.
void TGlOkno::placeComparison()
{
    Comparison& c = *comparison;
    if (!c.stored.visible)
        return;
    const QRect whole = OblTekKnig->geometry();
    c.area = whole;
    const int room = std::max(0, whole.width() - ShareDivider::Width);
    const int bookWidth = room * c.stored.share / 100;
    OblTekKnig->setGeometry(whole.x(), whole.y(), bookWidth, whole.height());
    c.divider->setGeometry(whole.x() + bookWidth, whole.y(), ShareDivider::Width, whole.height());
    c.view->setGeometry(whole.x() + bookWidth + ShareDivider::Width, whole.y(), room - bookWidth, whole.height());
    if (c.alignedAt[0] != OblTekKnig->viewport()->size() || c.alignedAt[1] != c.view->viewport()->size()) {
        const bool syncing = std::exchange(c.syncingScroll, true);
        realignKeepingTop(OblTekKnig);
        c.view->verticalScrollBar()->setValue(OblTekKnig->verticalScrollBar()->value());
        c.syncingScroll = syncing;
    }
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
