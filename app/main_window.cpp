// SPDX-License-Identifier: GPL-2.0-or-later
// TGlOkno: the layout of every control, the tree-change attachment and FormPaint.
#include "app/main_window.h"

#include "app/accessible_names.h"
#include "common/handler_guard.h"
#include "compare/comparison.h"
#include "dictionaries/random_word.h"
#include "dictionaries/type_ahead.h"
#include "reader/picture_placement.h"
#include "search/shown_results.h"
#include "ui/button_page_control.h"
#include "ui/hover_tab_widget.h"
#include "ui/image_list.h"
#include "ui/long_entry_delegate.h"
#include "ui/lined_tree_widget.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the main window in code and keeps in place what no layout manages. The constructor fixes
// the order: the icons come before the menus and toolbar that use them, the menus before the
// panels whose text views share the context menu's actions, and the event connections after the
// controls, with FormCreate last. From then on Qt events drive it: the first showEvent runs
// FormShow, resizes reach FormPaint through eventFilter, and closing runs FormClose. FormPaint
// derives the position of each view inside a tab strip from the strip's current size and rows of
// tabs.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The parent owns the action. Adding it to a menu or toolbar later does not change that, so one
// action can be put in several places.
QAction* namedAction(QObject* parent, const char* name, const QString& text)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Base is the colour that lists paint behind their entries. It is changed in a copy of the
// widget's palette, so the other colours stay as they were.
void setGreyBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(224, 224, 224));
    widget->setPalette(palette);
}

QListWidget* greyList(QWidget* parent, const char* name)
{
    auto* list = named(new QListWidget(parent), name);
    setGreyBackground(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A view does not take ownership of its delegate, so the list is also made its parent and
    // deletes it.
    list->setItemDelegate(new LongEntryDelegate(list));
    return list;
}

QComboBox* dropDownList(QWidget* parent, const char* name)
{
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(false);
    // With this policy the width a box asks for follows the minimum contents length and not its
    // longest entry. The length of 1 set below lets the box shrink to its column, so a long book
    // title cannot force the panel wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(1);
    return combo;
}

// The three rich-text views inside tab strips share one placement: a 6-pixel margin, and room
// at the bottom for every row of tabs.
void placeInsideStrip(QWidget* view, const MultiRowTabStrip* strip)
{
    // For a strip 300 pixels high with two rows of 20-pixel tabs this gives 300 - 40 - 15 = 245.
    // The view then ends at 6 + 245 = 251, 9 pixels above the tabs, which begin at 260.
    const int height = strip->height() - strip->shownRowCount() * strip->tabHeight() - 15;
    // A strip that is not laid out yet, or is very small, would give negative sizes: a width of 10
    // makes 10 - 12 = -2. They are held at zero.
    view->setGeometry(6, 6, qMax(0, strip->width() - 12), qMax(0, height));
}

} // namespace

TGlOkno::TGlOkno(QWidget* parent)
    : QMainWindow(parent),
      randomWords(clockSeededGenerator()),
      shownResults(std::make_unique<ShownResults>()),
      headwordIndex_(std::make_unique<TypeAheadIndex>())
{
    // Registers the embedded files by hand, which is needed when they are linked in from a static
    // library, where the linker may drop the automatic registration. It has to come before the
    // first ":/icons/" path is read.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("GlOkno"));
    setWindowTitle(QStringLiteral("ТИВЕРАН в. 1.0 - Beta"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app_icon.svg")));
    // The window font of the original design; systems without it draw a similar sans face.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont windowFont(QStringLiteral("MS Sans Serif"), 8);
    setFont(windowFont);
    setMinimumSize(584, 402);
    setGeometry(192, 107, 584, 402);

    SpisIkon = named(new ImageList(this), "SpisIkon");
    buildMenus();
    buildToolBar();
    buildStatusBar();

    mainSplitter = named(new QSplitter(Qt::Horizontal, this), "mainSplitter");
    mainSplitter->setHandleWidth(2);
    mainSplitter->setChildrenCollapsible(false);
    // A panel that fills its own background in the window's colour looks the same and stops each
    // repaint inside it (a caret's blink, a pressed button, a scroll bar) from drawing the window,
    // the splitter and the panel's frame beneath it again.
    for (QWidget* panel : {buildLeftPanel(), buildMiddlePanel(), buildRightPanel()}) {
        panel->setAutoFillBackground(true);
        // A braced list is evaluated from left to right, so the panels are built and added as
        // left, middle, right. The stretch factors, the sizes and the handle numbers below rely on
        // the indexes 0, 1 and 2 that result.
        mainSplitter->addWidget(panel);
    }
    // With a stretch of 1 for the middle panel and 0 for the others, a window made 100 pixels
    // wider gives those pixels to the book text, and the side panels keep their width.
    mainSplitter->setStretchFactor(0, 0);
    mainSplitter->setStretchFactor(1, 1);
    mainSplitter->setStretchFactor(2, 0);
    // The three widths and two 2-pixel handles make 218 + 186 + 168 + 4 = 576, a little less than
    // the window's 584. QSplitter shares out the difference, so these are starting weights rather
    // than exact widths.
    mainSplitter->setSizes({218, 186, 168});
    // Handle i lies before widget i, so handle 1 separates the left and middle panels and handle 2
    // the middle and right ones. Handle 0 exists too, but Qt keeps it hidden.
    mainSplitter->handle(1)->setObjectName(QStringLiteral("SHirLevPan"));
    mainSplitter->handle(2)->setObjectName(QStringLiteral("SHirPravPan"));
    setCentralWidget(mainSplitter);
    nameControls(*this);
    orderTabFocus(*this);

    connectHandlers();
    // The handlers are connected by now, so signals caused by what FormCreate does to the controls
    // reach them. An error inside it ends in the guard, and the window is still constructed.
    runGuarded([this] { FormCreate(); });
}

TGlOkno::~TGlOkno()
{
    // Runs while the tree still exists: Qt deletes the child widgets in the base class destructor,
    // after this body has finished.
    DrevPredKnigDeletion();
}

void TGlOkno::buildMenus()
{
    GlMen = named(menuBar(), "GlMen");

    GlMenFayl = named(GlMen->addMenu(QStringLiteral("&Файл")), "GlMenFayl");
    GlMenFaylSoh = namedAction(this, "GlMenFaylSoh", QStringLiteral("&Сохранить"));
    GlMenFaylSoh->setIcon(SpisIkon->icon(ImageList::Save));
    GlMenFaylSoh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    GlMenFaylPech = namedAction(this, "GlMenFaylPech", QStringLiteral("&Печать"));
    GlMenFaylPech->setIcon(SpisIkon->icon(ImageList::Print));
    GlMenFaylPech->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    GlMenFaylVyh = namedAction(this, "GlMenFaylVyh", QStringLiteral("В&ыход"));
    GlMenFayl->addAction(GlMenFaylSoh);
    GlMenFayl->addAction(GlMenFaylPech);
    GlMenFaylRaz = GlMenFayl->addSeparator();
    GlMenFaylRaz->setObjectName(QStringLiteral("GlMenFaylRaz"));
    GlMenFayl->addAction(GlMenFaylVyh);

    GlMenSer = named(GlMen->addMenu(QStringLiteral("С&ервис")), "GlMenSer");
    GlMenSerNas = namedAction(this, "GlMenSerNas", QStringLiteral("&Настройки"));
    GlMenSer->addAction(GlMenSerNas);

    GlMenSprav = named(GlMen->addMenu(QStringLiteral("&?")), "GlMenSprav");
    GlMenSpravSis = namedAction(this, "GlMenSpravSis", QStringLiteral("&Справочная система"));
    GlMenSpravSis->setIcon(SpisIkon->icon(ImageList::Help));
    GlMenSpravSis->setShortcut(QKeySequence(Qt::Key_F1));
    GlMenSpravWeb = namedAction(this, "GlMenSpravWeb", QStringLiteral("&Web-страница программы"));
    GlMenSpravOProg = namedAction(this, "GlMenSpravOProg", QStringLiteral("&О программе"));
    GlMenSprav->addAction(GlMenSpravSis);
    GlMenSprav->addAction(GlMenSpravWeb);
    GlMenSpravRaz = GlMenSprav->addSeparator();
    GlMenSpravRaz->setObjectName(QStringLiteral("GlMenSpravRaz"));
    GlMenSprav->addAction(GlMenSpravOProg);

    KonMen = named(new QMenu(this), "KonMen");
    KonMenKop = namedAction(this, "KonMenKop", QStringLiteral("Копировать"));
    KonMenKop->setIcon(SpisIkon->icon(ImageList::Copy));
    KonMenKop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    KonMenVyd = namedAction(this, "KonMenVyd", QStringLiteral("Выделить все"));
    KonMenVyd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    for (QAction* action : {KonMenKop, KonMenVyd}) {
        // A widget shortcut works while a widget holding the action has the focus. The panel
        // builders add both actions to the text views for that reason. With Qt's default context,
        // Ctrl+C and Ctrl+A would be claimed for the whole window, including its input boxes.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Some platforms leave shortcuts out of context menus by default; this asks for them to be
        // shown.
        action->setShortcutVisibleInContextMenu(true);
        KonMen->addAction(action);
    }
}

void TGlOkno::buildToolBar()
{
    PanIns = named(new QToolBar(this), "PanIns");
    PanIns->setMovable(false);
    PanIns->setFloatable(false);
    PanIns->setIconSize(QSize(16, 16));
    PanIns->setFixedHeight(24);
    PanIns->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without this a right click would go on to the main window, whose standard menu offers to
    // hide the toolbar.
    PanIns->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, PanIns);

    // An empty widget 8 pixels wide serves as the gap before the first button. The toolbar wraps
    // it in an action, and that action is what PanInsRaz holds.
    auto* spacer = new QWidget(PanIns);
    spacer->setFixedWidth(8);
    PanInsRaz = PanIns->addWidget(spacer);
    PanInsRaz->setObjectName(QStringLiteral("PanInsRaz"));

    // A separate action from the menu's GlMenFaylSoh. Its text mentions Ctrl+S but the action has
    // no shortcut: if two actions in one window had the same key, Qt would treat it as ambiguous
    // and trigger neither. The same goes for F1 on the help button.
    PanInsSoh = namedAction(this, "PanInsSoh", QStringLiteral("Сохранить Ctrl+S"));
    PanInsSoh->setIcon(SpisIkon->icon(ImageList::Save));
    PokSpLevPan = namedAction(this, "PokSpLevPan", QStringLiteral("Показать/Спрятать левую панель"));
    PokSpLevPan->setIcon(SpisIkon->icon(ImageList::SidePanel));
    PanInsSpravSis = namedAction(this, "PanInsSpravSis", QStringLiteral("Справочная система F1"));
    PanInsSpravSis->setIcon(SpisIkon->icon(ImageList::Help));
    for (QAction* action : {PanInsSoh, PokSpLevPan, PanInsSpravSis}) {
        action->setToolTip(action->text());
        PanIns->addAction(action);
    }
    addComparisonTools();
    buildStudyTools();
}

void TGlOkno::buildStatusBar()
{
    StrSos = named(new QStatusBar(this), "StrSos");
    StrSos->setFixedHeight(19);
    StrSos->setSizeGripEnabled(true);
    // The fixed widths keep the panels from moving when their text changes. Together they take 125
    // + 175 + 50 = 350 pixels, which fits the window's minimum width of 584.
    const int widths[3] = {125, 175, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StrSos);
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Labels added this way stand at the left and are covered while the status bar shows a
        // temporary message.
        StrSos->addWidget(panel);
        statusPanels[i] = panel;
    }
    setStatusBar(StrSos);
}

// Builds the four pages of the left page control. The order of the addPage calls has to agree with
// the LeftPage values: dictionaries 0, search 1, commentaries 2, parallel passages 3. A page
// inserted in between would shift the ones after it.
QWidget* TGlOkno::buildLeftPanel()
{
    LevPan = named(new QFrame(this), "LevPan");
    LevPan->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LevPan->setLineWidth(2);
    LevPan->setMinimumWidth(218);
    auto* outer = new QVBoxLayout(LevPan);
    outer->setContentsMargins(5, 8, 5, 5);

    SlovPoiskKomParMes = named(new ButtonPageControl(LevPan), "SlovPoiskKomParMes");
    outer->addWidget(SlovPoiskKomParMes);

    // Page 0: dictionaries.
    OblElemUprSlov = named(new QWidget, "OblElemUprSlov");
    slovSplitter = named(new QSplitter(Qt::Vertical, OblElemUprSlov), "slovSplitter");
    slovSplitter->setHandleWidth(2);
    slovSplitter->setChildrenCollapsible(false);
    PerSlov = named(new MultiRowTabStrip, "PerSlov");
    // The view is a child of the strip but in no layout, so its geometry comes from
    // placeInsideStrip. The same holds for OblKom and OblTekKnig.
    OblSlovStat = named(new RichTextView(PerSlov), "OblSlovStat");
    LevNizhPan = named(new QWidget, "LevNizhPan");
    LevNizhPan->setMinimumHeight(40);
    auto* lower = new QVBoxLayout(LevNizhPan);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(2);
    SpisSlov = greyList(LevNizhPan, "SpisSlov");
    SpisSlov->setUniformItemSizes(true);  // one item height for 100,000 headwords: no per-item layout
    OknoZapSlov = named(new QLineEdit(LevNizhPan), "OknoZapSlov");
    OknoZapSlov->setToolTip(QStringLiteral("Окно ввода слова для поиска"));
    OknoZapSlov->setFixedHeight(21);
    lower->addWidget(SpisSlov, 1);
    lower->addWidget(OknoZapSlov);
    slovSplitter->addWidget(PerSlov);
    slovSplitter->addWidget(LevNizhPan);
    // Extra height goes to the article above; the word list and its input box keep theirs until
    // the user drags the handle.
    slovSplitter->setStretchFactor(0, 1);
    slovSplitter->setStretchFactor(1, 0);
    slovSplitter->setSizes({170, 124});
    slovSplitter->handle(1)->setObjectName(QStringLiteral("VysLevNizhPan"));
    auto* slovLayout = new QVBoxLayout(OblElemUprSlov);
    slovLayout->setContentsMargins(0, 0, 0, 0);
    slovLayout->addWidget(slovSplitter);
    SlovPoiskKomParMes->addPage(OblElemUprSlov, SpisIkon->icon(ImageList::Dictionary), QStringLiteral("Словари"));

    // Page 1: search.
    OblElemUprPois = named(new QWidget, "OblElemUprPois");
    auto* searchLayout = new QVBoxLayout(OblElemUprPois);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(6);
    OblVybDiap = named(new QGroupBox(QStringLiteral(" Диапазон поиска "), OblElemUprPois), "OblVybDiap");
    OblVybDiap->setFixedHeight(69);
    auto* range = new QGridLayout(OblVybDiap);
    range->setContentsMargins(6, 4, 6, 4);
    range->setVerticalSpacing(2);
    S = named(new QLabel(QStringLiteral("с:"), OblVybDiap), "S");
    NachDiapPois = dropDownList(OblVybDiap, "NachDiapPois");
    Po = named(new QLabel(QStringLiteral("по:"), OblVybDiap), "Po");
    KonDiapPois = dropDownList(OblVybDiap, "KonDiapPois");
    range->addWidget(S, 0, 0);
    range->addWidget(NachDiapPois, 0, 1);
    range->addWidget(Po, 1, 0);
    range->addWidget(KonDiapPois, 1, 1);
    range->setColumnStretch(1, 1);
    searchLayout->addWidget(OblVybDiap);

    RamPois = named(new QFrame(OblElemUprPois), "RamPois");
    RamPois->setFrameStyle(QFrame::Box | QFrame::Sunken);
    RamPois->setFixedHeight(70);
    auto* query = new QGridLayout(RamPois);
    query->setContentsMargins(6, 4, 6, 4);
    query->setVerticalSpacing(0);
    OknoZapPois = named(new QLineEdit(RamPois), "OknoZapPois");
    OknoZapPois->setToolTip(QStringLiteral("Окно ввода слов(а) для поиска"));
    SlovaCel = named(new QCheckBox(QStringLiteral("Слова целиком"), RamPois), "SlovaCel");
    UchetReg = named(new QCheckBox(QStringLiteral("С учетом регистра"), RamPois), "UchetReg");
    Nayti = named(new QPushButton(QStringLiteral("Найти"), RamPois), "Nayti");
    Nayti->setMinimumWidth(56);
    // The search hands the focus back to the query box at once; taking it on a click would only
    // draw the box twice more and drop its selection for a moment. Tab still reaches the button.
    Nayti->setFocusPolicy(Qt::TabFocus);
    query->addWidget(OknoZapPois, 0, 0, 1, 2);
    query->addWidget(SlovaCel, 1, 0);
    query->addWidget(UchetReg, 2, 0);
    // The button spans rows 1 and 2 and so stands centred beside the two check boxes, while the
    // query box above takes both columns.
    query->addWidget(Nayti, 1, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    query->setColumnStretch(0, 1);
    searchLayout->addWidget(RamPois);

    OblRezPois = named(new RichTextView(OblElemUprPois), "OblRezPois");
    QFont resultsFont(QStringLiteral("Times New Roman"));
    // A size in pixels stays the same whatever the screen's DPI setting, unlike the window font,
    // which is given in points.
    resultsFont.setPixelSize(16);
    OblRezPois->setFont(resultsFont);
    OblRezPois->setMinimumHeight(60);
    OblRezPois->layOutOnlyWhatIsShown();
    // The two frames above have fixed heights of 69 and 70 pixels, so the results take whatever
    // height remains.
    searchLayout->addWidget(OblRezPois, 1);
    SlovPoiskKomParMes->addPage(OblElemUprPois, SpisIkon->icon(ImageList::Search), QStringLiteral("Поиск"));

    // Page 2: commentaries.
    OblElemUprKom = named(new QWidget, "OblElemUprKom");
    auto* komLayout = new QVBoxLayout(OblElemUprKom);
    komLayout->setContentsMargins(0, 0, 0, 0);
    PerKom = named(new MultiRowTabStrip(OblElemUprKom), "PerKom");
    OblKom = named(new RichTextView(PerKom), "OblKom");
    OblKom->layOutOnlyWhatIsShown();
    komLayout->addWidget(PerKom);
    SlovPoiskKomParMes->addPage(OblElemUprKom, SpisIkon->icon(ImageList::Comments), QStringLiteral("Комментарии"));

    // Page 3: parallel passages.
    OblElemUprParMes = named(new QWidget, "OblElemUprParMes");
    auto* parLayout = new QVBoxLayout(OblElemUprParMes);
    parLayout->setContentsMargins(0, 0, 0, 0);
    SpisParMest = greyList(OblElemUprParMes, "SpisParMest");
    parLayout->addWidget(SpisParMest);
    SlovPoiskKomParMes->addPage(OblElemUprParMes, SpisIkon->icon(ImageList::Parallel),
                                QStringLiteral("Параллельные места"));

    // The policy makes a view send a signal in place of opening its built-in menu, and
    // connectHandlers answers it with KonMen. Adding the actions to the view is a separate need:
    // without it their shortcuts would not work there.
    for (RichTextView* view : {OblSlovStat, OblRezPois, OblKom}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->addActions({KonMenKop, KonMenVyd});
    }
    return LevPan;
}

// The book text, the picture viewer and the comparison share the space inside one strip. They are
// stacked there without a layout, and FormPaint places them.
QWidget* TGlOkno::buildMiddlePanel()
{
    SredPan = named(new QWidget(this), "SredPan");
    SredPan->setMinimumWidth(60);
    auto* layout = new QVBoxLayout(SredPan);
    layout->setContentsMargins(0, 0, 0, 0);
    PerKnig = named(new MultiRowTabStrip(SredPan), "PerKnig");
    layout->addWidget(PerKnig);

    OblTekKnig = named(new RichTextView(PerKnig), "OblTekKnig");
    OblTekKnig->setContextMenuPolicy(Qt::CustomContextMenu);
    OblTekKnig->addActions({KonMenKop, KonMenVyd});

    OblProkIzob = named(new QScrollArea(PerKnig), "OblProkIzob");
    QPalette grey = OblProkIzob->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    OblProkIzob->setPalette(grey);
    // The grey needs three steps: the colour goes into the Window role, that role is named as the
    // background, and filling is switched on.
    OblProkIzob->setBackgroundRole(QPalette::Window);
    OblProkIzob->setAutoFillBackground(true);
    // The inner area keeps the size that code gives it. A resizable one would be stretched to the
    // viewport and upset the picture's placement.
    OblProkIzob->setWidgetResizable(false);
    // The picture lies on a plain area reaching to its far edges, where the viewer's own rule
    // places it (reader/picture_placement.h).
    auto* pictureArea = new QWidget;
    OblPokIzob = named(new QLabel(pictureArea), "OblPokIzob");
    OblPokIzob->setGeometry(0, 0, 57, 105);
    pictureArea->resize(57, 105);
    // The scroll area takes ownership of the inner widget and, through it, of the picture label.
    OblProkIzob->setWidget(pictureArea);
    // The button belongs to the scroll area itself and not to the area inside it, so it stays in
    // its corner while the picture scrolls beneath.
    ZakIzob = named(new QToolButton(OblProkIzob), "ZakIzob");
    ZakIzob->setIcon(QIcon(QStringLiteral(":/icons/picture_close.svg")));
    ZakIzob->setAutoRaise(true);
    ZakIzob->setFixedSize(23, 22);
    // A child that is not hidden explicitly would appear together with its parent when the window
    // is first shown.
    OblProkIzob->hide();
    comparison->attachTo(PerKnig, OblProkIzob);
    return SredPan;
}

QWidget* TGlOkno::buildRightPanel()
{
    PravPan = named(new QWidget(this), "PravPan");
    PravPan->setMinimumWidth(120);
    auto* layout = new QVBoxLayout(PravPan);
    layout->setContentsMargins(0, 0, 0, 0);
    pravSplitter = named(new QSplitter(Qt::Vertical, PravPan), "pravSplitter");
    pravSplitter->setHandleWidth(2);
    pravSplitter->setChildrenCollapsible(false);
    layout->addWidget(pravSplitter);

    PanNavig = named(new QFrame, "PanNavig");
    PanNavig->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanNavig->setLineWidth(2);
    auto* navigation = new QGridLayout(PanNavig);
    navigation->setContentsMargins(6, 6, 6, 6);
    navigation->setHorizontalSpacing(3);
    navigation->setVerticalSpacing(4);
    DrevPredKnig = named(new LinedTreeWidget(PanNavig), "DrevPredKnig");
    DrevPredKnig->setHeaderHidden(true);
    DrevPredKnig->setColumnCount(1);
    DrevPredKnig->setIndentation(19);
    DrevPredKnig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrevPredKnig->setIconSize(QSize(16, 16));
    DrevPredKnig->setMinimumHeight(30);
    SpisMatKnig = dropDownList(PanNavig, "SpisMatKnig");
    SpisCHasMat = dropDownList(PanNavig, "SpisCHasMat");
    SpisCHasMat->setFixedWidth(48);
    VybStih = named(new QToolButton(PanNavig), "VybStih");
    VybStih->setArrowType(Qt::DownArrow);
    VybStih->setAutoRaise(true);
    VybStih->setFixedSize(12, 21);
    VybStih->setToolTip(QStringLiteral("Панель выбора стихов"));
    navigation->addWidget(DrevPredKnig, 0, 0, 1, 3);
    navigation->addWidget(SpisMatKnig, 1, 0);
    navigation->addWidget(SpisCHasMat, 1, 1);
    navigation->addWidget(VybStih, 1, 2);
    // The book list takes the spare width. The chapter list and the arrow button beside it are
    // fixed at 48 and 12 pixels.
    navigation->setColumnStretch(0, 1);
    navigation->setRowStretch(0, 1);

    ZHurZak = named(new HoverTabWidget, "ZHurZak");
    ZHurZak->setTabPosition(QTabWidget::East);
    ZHurZak->setMinimumHeight(60);
    OblElemUprZHur = named(new QWidget, "OblElemUprZHur");
    auto* journal = new QVBoxLayout(OblElemUprZHur);
    journal->setContentsMargins(2, 0, 2, 2);
    SpisZHurZapis = greyList(OblElemUprZHur, "SpisZHurZapis");
    journal->addWidget(SpisZHurZapis);
    ZHurZak->addTab(OblElemUprZHur, QStringLiteral("Журнал"));

    OblElemUprZak = named(new QWidget, "OblElemUprZak");
    auto* bookmarks = new QGridLayout(OblElemUprZak);
    bookmarks->setContentsMargins(2, 0, 2, 2);
    bookmarks->setHorizontalSpacing(2);
    bookmarks->setVerticalSpacing(4);
    OknoVvImenZak = named(new QLineEdit(OblElemUprZak), "OknoVvImenZak");
    // The limit holds for pasted text and text set by code as well as for typing; anything after
    // the 25th character is cut off.
    OknoVvImenZak->setMaxLength(25);
    OknoVvImenZak->setToolTip(QStringLiteral("Окно ввода имени закладки"));
    SozZak = named(new QToolButton(OblElemUprZak), "SozZak");
    SozZak->setIcon(QIcon(QStringLiteral(":/icons/bookmark_add.svg")));
    SozZak->setToolTip(QStringLiteral("Добавить закладку"));
    UdalZak = named(new QToolButton(OblElemUprZak), "UdalZak");
    UdalZak->setIcon(QIcon(QStringLiteral(":/icons/bookmark_delete.svg")));
    UdalZak->setToolTip(QStringLiteral("Удалить закладку"));
    for (QToolButton* button : {SozZak, UdalZak}) {
        button->setAutoRaise(true);
        button->setFixedSize(23, 22);
    }
    SpisZak = greyList(OblElemUprZak, "SpisZak");
    bookmarks->addWidget(OknoVvImenZak, 0, 0);
    bookmarks->addWidget(SozZak, 0, 1);
    bookmarks->addWidget(UdalZak, 0, 2);
    bookmarks->addWidget(SpisZak, 1, 0, 1, 3);
    bookmarks->setColumnStretch(0, 1);
    ZHurZak->addTab(OblElemUprZak, QStringLiteral("Закладки"));

    pravSplitter->addWidget(PanNavig);
    pravSplitter->addWidget(ZHurZak);
    // Extra height goes to the contents tree, and the journal and bookmarks keep theirs.
    pravSplitter->setStretchFactor(0, 1);
    pravSplitter->setStretchFactor(1, 0);
    pravSplitter->setSizes({170, 148});
    pravSplitter->handle(1)->setObjectName(QStringLiteral("VysZHurZak"));

    // The verse panel is in no layout and lies over the other controls. It is created after the
    // splitter, which puts it above its sibling, and it fills its own background so that they do
    // not show through.
    PanVybStih = named(new QFrame(PravPan), "PanVybStih");
    PanVybStih->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanVybStih->setLineWidth(2);
    PanVybStih->setAutoFillBackground(true);
    PanVybStih->resize(57, 37);
    SpisStih = dropDownList(PanVybStih, "SpisStih");
    // Placed by hand within 57 by 37 pixels: 8 are left free at the left and top, 57 - 8 - 42 = 7
    // at the right and 37 - 8 - 21 = 8 at the bottom.
    SpisStih->setGeometry(8, 8, 42, 21);
    PanVybStih->hide();
    return PravPan;
}

// Connects the handler for a change of the tree's current item, unless it is connected already.
// Without the test a second call would add a second connection, and DrevPredKnigChange would run
// twice for each change.
void TGlOkno::attachTreeChange()
{
    if (!treeChange_)
        treeChange_ = connect(DrevPredKnig, &QTreeWidget::currentItemChanged, this,
                              [this] { runGuarded([this] { DrevPredKnigChange(); }); });
}

// Lets code change the tree's current item without running DrevPredKnigChange. Calling it while
// nothing is connected does no harm. The calls do not nest: after two detaches, one
// attachTreeChange connects the handler again.
void TGlOkno::detachTreeChange()
{
    disconnect(treeChange_);
    // The emptied handle is what tells attachTreeChange that it may connect again.
    treeChange_ = {};
}

void TGlOkno::showEvent(QShowEvent* event)
{
    if (!shown_) {
        // Set before the call, so that a further show event arriving while FormShow runs does not
        // start it again. Later shows, such as after hiding the window, skip FormShow and just
        // place the views.
        shown_ = true;
        runGuarded([this] { FormShow(); });
    }
    QMainWindow::showEvent(event);
    FormPaint();
}

void TGlOkno::closeEvent(QCloseEvent* event)
{
    runGuarded([this] { FormClose(); });
    // The window closes even if FormClose ended with an error, since the guard has already dealt
    // with it.
    event->accept();
}

// Sees the events of the three tab strips, the picture viewer and the viewer's viewport before
// they do. A resize event is sent once the new size is set, so FormPaint reads current values. The
// event is then passed on and not swallowed, because the watched widgets must still handle it.
bool TGlOkno::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        FormPaint();
    return QMainWindow::eventFilter(watched, event);
}

// Places widgets and draws nothing. It works from current sizes alone, so it can be called
// repeatedly with the same result. Moving the viewer sends another resize through eventFilter and
// back here, but setting an unchanged geometry sends none, so the cycle ends.
void TGlOkno::FormPaint()
{
    placeInsideStrip(OblSlovStat, PerSlov);
    placeInsideStrip(OblKom, PerKom);
    placeInsideStrip(OblTekKnig, PerKnig);
    placeComparison();
    // A hidden viewer keeps its old geometry, so the work on it is skipped until it is visible.
    if (OblProkIzob->isVisible()) {
        placeInsideStrip(OblProkIzob, PerKnig);
        // The order matters: the viewer gets its size first, the picture is then centred within
        // that size, and the close button is anchored last, when the picture's placement may have
        // changed the scroll bars.
        centrePicture(OblProkIzob, OblPokIzob);
        anchorCloseButton(OblProkIzob, ZakIzob);
    }
}
