// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/unit_state.h"
#include "common/ini_file.h"
#include "ui/dialog_seam.h"

#include <QMainWindow>
#include <QPoint>
#include <QRandomGenerator>
#include <memory>
#include <optional>

class ButtonPageControl;
class Comparison;
class PlaceHistory;
struct ShownResults;
class TypeAheadIndex;
class TOknoNas;
class ImageList;
class MultiRowTabStrip;
class RichTextView;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

// The main window `GlOkno`. Every control is a member with the name the handlers use, also as
// its objectName, so tests find it with findChild. Naming rule: a PascalCase member is a control,
// handler or shared step named in the design of the program (transliterated Russian for controls
// and handlers); our own helpers are camelCase. The handlers are defined in the folder of the
// subsystem they belong to; each group below names its files.
class TGlOkno final : public QMainWindow {
    Q_OBJECT

public:
    explicit TGlOkno(QWidget* parent = nullptr);
    ~TGlOkno() override;

    UnitState state;
    TOknoNas* OknoNas = nullptr;  // the settings dialog, created right after this window

    // Menus, tool bar, status bar.
    QMenuBar* GlMen = nullptr;           // main menu
    QMenu* GlMenFayl = nullptr;          // "File" menu
    QAction* GlMenFaylSoh = nullptr;     // save the part on screen
    QAction* GlMenFaylPech = nullptr;    // print the part on screen
    QAction* GlMenFaylRaz = nullptr;     // separator
    QAction* GlMenFaylVyh = nullptr;     // exit
    QMenu* GlMenSer = nullptr;           // "Service" menu
    QAction* GlMenSerNas = nullptr;      // settings dialog
    QMenu* GlMenSprav = nullptr;         // "?" (help) menu
    QAction* GlMenSpravSis = nullptr;    // help file
    QAction* GlMenSpravWeb = nullptr;    // the program's web page
    QAction* GlMenSpravRaz = nullptr;    // separator
    QAction* GlMenSpravOProg = nullptr;  // about box
    QMenu* KonMen = nullptr;             // context menu of the four rich-text views
    QAction* KonMenKop = nullptr;        // copy
    QAction* KonMenVyd = nullptr;        // select all
    QToolBar* PanIns = nullptr;          // tool bar
    QAction* PanInsRaz = nullptr;        // leading 8-pixel gap
    QAction* PanInsSoh = nullptr;        // save button
    QAction* PokSpLevPan = nullptr;      // show or hide the left panel
    QAction* PanInsSpravSis = nullptr;   // help button
    QStatusBar* StrSos = nullptr;        // status bar
    QLabel* statusPanels[3] = {};        // its panels: word count, search progress and count, empty
    ImageList* SpisIkon = nullptr;       // the twelve 16 x 16 icons
    SaveDialog DialSoh{QStringLiteral("DialSoh"),  // save dialog: the part on screen as RTF or text
                       {{QStringLiteral("Файл RTF"), QStringLiteral("*.rtf")},
                        {QStringLiteral("Текстовый документ"), QStringLiteral("*.txt")}}};
    PrintDialog DialPech{QStringLiteral("DialPech")};  // print dialog

    // Left panel.
    QSplitter* mainSplitter = nullptr;  // LevPan | SredPan | PravPan, handles SHirLevPan and SHirPravPan
    QFrame* LevPan = nullptr;                         // left panel
    ButtonPageControl* SlovPoiskKomParMes = nullptr;  // its four pages (LeftPage in app/left_pages.h)
    QWidget* OblElemUprSlov = nullptr;                // page "Словари": dictionaries
    QSplitter* slovSplitter = nullptr;  // PerSlov over LevNizhPan, handle VysLevNizhPan
    MultiRowTabStrip* PerSlov = nullptr;   // one tab per dictionary module
    RichTextView* OblSlovStat = nullptr;   // article of the chosen headword
    QWidget* LevNizhPan = nullptr;         // lower part of the dictionary page
    QListWidget* SpisSlov = nullptr;       // headwords of the dictionary
    QLineEdit* OknoZapSlov = nullptr;      // word typed for the type-ahead
    QWidget* OblElemUprPois = nullptr;     // page "Поиск": search
    QGroupBox* OblVybDiap = nullptr;       // search range box
    QLabel* S = nullptr;                   // label "с:"
    QComboBox* NachDiapPois = nullptr;     // first material searched
    QLabel* Po = nullptr;                  // label "по:"
    QComboBox* KonDiapPois = nullptr;      // last material searched
    QFrame* RamPois = nullptr;             // frame around the query
    QLineEdit* OknoZapPois = nullptr;      // search query
    QCheckBox* SlovaCel = nullptr;         // whole words only
    QCheckBox* UchetReg = nullptr;         // match letter case
    QPushButton* Nayti = nullptr;          // run the search
    RichTextView* OblRezPois = nullptr;    // search results
    QWidget* OblElemUprKom = nullptr;      // page "Комментарии": commentaries
    MultiRowTabStrip* PerKom = nullptr;    // one tab per commentary module
    RichTextView* OblKom = nullptr;        // commentary on the part on screen
    QWidget* OblElemUprParMes = nullptr;   // page "Параллельные места": parallel passages
    QListWidget* SpisParMest = nullptr;    // parallel passages of the chosen verse

    // Right panel.
    QWidget* PravPan = nullptr;             // right panel
    QSplitter* pravSplitter = nullptr;  // PanNavig over ZHurZak, handle VysZHurZak
    QFrame* PanNavig = nullptr;             // navigation panel
    QTreeWidget* DrevPredKnig = nullptr;    // contents tree of the book module
    QComboBox* SpisMatKnig = nullptr;       // materials (books) of the module
    QComboBox* SpisCHasMat = nullptr;       // parts (chapters) of the material
    QToolButton* VybStih = nullptr;         // pops up the verse panel
    QTabWidget* ZHurZak = nullptr;          // journal and bookmark pages
    QWidget* OblElemUprZHur = nullptr;      // page "Журнал"
    QListWidget* SpisZHurZapis = nullptr;   // journal entries, newest first
    QWidget* OblElemUprZak = nullptr;       // page "Закладки"
    QLineEdit* OknoVvImenZak = nullptr;     // name of a new bookmark
    QToolButton* SozZak = nullptr;          // add a bookmark
    QToolButton* UdalZak = nullptr;         // delete the selected bookmark
    QListWidget* SpisZak = nullptr;         // bookmarks in file order
    QFrame* PanVybStih = nullptr;           // verse panel, shown by VybStih
    QComboBox* SpisStih = nullptr;          // verse numbers of the part on screen

    // Middle panel.
    QWidget* SredPan = nullptr;           // middle panel
    MultiRowTabStrip* PerKnig = nullptr;  // one tab per book module
    RichTextView* OblTekKnig = nullptr;   // text of the part on screen
    QScrollArea* OblProkIzob = nullptr;   // picture viewer laid over the text
    QLabel* OblPokIzob = nullptr;         // the picture at natural size
    QToolButton* ZakIzob = nullptr;       // closes the picture viewer

    // Window life: app/window_settings.cpp (FormCreate, FormClose), app/startup.cpp (FormShow),
    // app/main_window.cpp (FormPaint).
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormClose();

    // Left panel pages: commentaries/left_page_handlers.cpp.
    void SlovPoiskKomParMesChange();

    // Dictionaries: dictionaries/word_list_handlers.cpp,
    // dictionaries/article_display_handlers.cpp (SpisSlovDblClick).
    void PerSlovChange();
    void OknoZapSlovChange();
    void OknoZapSlovKeyDown(int key);
    void SpisSlovDblClick();
    void SpisSlovKeyDown(int key);
    QRandomGenerator randomWords;  // draws the random word; seeded from the clock

    // Search: search/search_handlers.cpp; search/result_jump_handlers.cpp leads from a result
    // line back to its place (openSearchResult, on a double click or Enter in OblRezPois).
    void NachDiapPoisChange();
    void KonDiapPoisChange();
    void OknoZapPoisKeyDown(int key);
    void NaytiClick();
    void openSearchResult();
    void searchResultKeyDown(int key);
    std::unique_ptr<ShownResults> shownResults;  // what OblRezPois lists, place by place

    // Commentaries: commentaries/commentary_display_handlers.cpp. Parallel passages:
    // parallel/following_passage_handlers.cpp.
    void PerKomChange();
    void SpisParMestDblClick();
    void SpisParMestKeyDown(int key);

    // Book reader: reader/contents_navigation_handlers.cpp (PerKnigChange, SpisMatKnigChange,
    // the DrevPredKnig handlers), reader/chapter_display_handlers.cpp (SpisCHasMatChange),
    // reader/verse_selection_handlers.cpp (VybStih, SpisStih),
    // reader/picture_viewer_handlers.cpp (ZakIzobClick, OblTekKnigChange, openPicture),
    // reader/pointer_interaction_handlers.cpp (OblTekKnigMouseDown, OblTekKnigMouseMove).
    // A place is opened step by step through PlaceOpening (reader/place_opening.h).
    void PerKnigChange();
    void OblTekKnigChange();
    void OblTekKnigMouseDown(Qt::MouseButton button, QPoint position);
    void OblTekKnigMouseMove(Qt::MouseButtons buttons, QPoint position);
    void ZakIzobClick();
    void openPicture(const QString& key);  // the picture a link names, in the viewer
    void DrevPredKnigChange();
    void DrevPredKnigCollapsed();
    void DrevPredKnigDblClick();
    void DrevPredKnigDeletion();
    void DrevPredKnigExpanded();
    void DrevPredKnigKeyDown(int key);
    void SpisMatKnigChange();
    void SpisCHasMatChange();
    void VybStihClick();
    void SpisStihChange();
    void SpisStihExit();
    void SpisStihKeyDown(int key);

    // Journal and bookmarks: records/journal_bookmark_handlers.cpp.
    void ZHurZakChange();
    void SpisZHurZapisDblClick();
    void SpisZHurZapisKeyDown(int key);
    void OknoVvImenZakKeyDown(int key);
    void SozZakClick();
    void UdalZakClick();
    void SpisZakDblClick();
    void SpisZakKeyDown(int key);

    // The second translation beside the book text: compare/compare_handlers.cpp.
    Comparison* comparison = nullptr;  // its controls and remembered state
    void compareToggleClick();
    void compareModulesChange();
    void followInSecondView();  // after every change of the part in the book view
    void restoreComparison(const IniFile& settings);
    void storeComparison();

    // Window commands: app/window_commands.cpp, app/save_command.cpp (GlMenFaylSohClick),
    // app/print_command.cpp (GlMenFaylPechClick).
    void PanInsSohClick();
    void PokSpLevPanClick();
    void PanInsSpravSisClick();
    void GlMenFaylSohClick();
    void GlMenFaylPechClick();
    void GlMenFaylVyhClick();
    void GlMenSerNasClick();
    void GlMenSpravSisClick();
    void GlMenSpravWebClick();
    void GlMenSpravOProgClick();
    void KonMenKopClick();
    void KonMenVydClick();

    // Shared steps: modules/module_tab_handlers.cpp (DiscoverModules, FindModuleFolder),
    // records/journal_step_handlers.cpp (LoadRecordLabels, AddJournalEntry,
    // updateJournalListWidth), dictionaries/article_display_handlers.cpp (showRandomWord),
    // commentaries/commentary_display_handlers.cpp (ShowCommentary).
    void DiscoverModules(const QString& kindFolder, MultiRowTabStrip* tabs, QString& folderList);
    std::optional<QString> FindModuleFolder(const QString& folderList, const QString& kindFolder,
                                            const MultiRowTabStrip* tabs) const;
    void LoadRecordLabels(const QString& file, QListWidget* list);
    void showRandomWord();
    void AddJournalEntry();
    void updateJournalListWidth();
    void ShowCommentary(int material, const QString& label, bool isLastPart, const QString& nextLabel);

    // Study: study/study_tools.cpp builds the tools below and ties them to their handlers;
    // study/reference_box_handlers.cpp (referenceBoxEnter), study/history_handlers.cpp (back and
    // forward, the next and previous part, notePlaceShown and noteVerseChosen, which the chapter
    // display and verse selection call), study/copy_handlers.cpp, study/reference_link_handlers.cpp
    // (following and previewing the links that study/reference_links.h marks in the text views),
    // study/reference_list_handlers.cpp (the same links as a list for the keyboard).
    QLineEdit* referenceBox = nullptr;      // a typed reference to go to, at the tool bar's end
    QAction* focusReferenceBox = nullptr;   // Ctrl+L
    QAction* goBack = nullptr;              // "Назад": the place shown before
    QAction* goForward = nullptr;           // "Вперёд"
    QAction* nextPart = nullptr;            // Ctrl+PageDown, across the end of a material
    QAction* previousPart = nullptr;        // Ctrl+PageUp
    QAction* copyReferenced = nullptr;      // Ctrl+Shift+C in the book text
    QAction* listReferences = nullptr;      // Ctrl+Shift+L in the three text views
    void referenceBoxEnter();
    void goBackClick();
    void goForwardClick();
    void nextPartClick();
    void previousPartClick();
    void notePlaceShown();
    void noteVerseChosen();
    void copyWithReferenceClick();
    void referenceLinkClick(RichTextView* view, QPoint position);
    void referenceLinkTip(RichTextView* view, QPoint position);
    void referenceListKey(RichTextView* view);
    std::shared_ptr<PlaceHistory> placeHistory;  // the parts shown in this run

    // The descriptor of CurrentBook, read once per change of module or of the file
    // (reader/current_book_handlers.cpp).
    const IniFile& bookDescriptor();

    // The tree's change handler is detached while the tree is refilled or destroyed
    // (app/main_window.cpp).
    void attachTreeChange();
    void detachTreeChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStudyTools();
    void connectStudyHandlers();
    void buildStatusBar();
    QWidget* buildLeftPanel();
    QWidget* buildMiddlePanel();
    QWidget* buildRightPanel();
    // After the layout: names for screen readers, the Tab order and focus rings, in
    // app/accessible_names.cpp (nameControls, orderTabFocus); then app/event_bindings.cpp.
    void connectHandlers();
    // The second translation (compare/compare_handlers.cpp).
    void addComparisonTools();
    void connectComparison();
    void showComparison();
    void fillSecondModules();
    // compare/side_by_side_handlers.cpp: the two views placed, lined up and scrolled together.
    void followScrolling();
    void alignFromTop();
    void alignComparison(qreal bottom);
    bool needsAligning(const RichTextView* scrolled) const;
    void alignSeenRows(RichTextView* scrolled, RichTextView* other);
    void realignKeepingTop(RichTextView* view);
    void placeComparison();
    // Dictionaries (dictionaries/word_list_handlers.cpp).
    void selectHeadword(int row);  // and scrolled into view
    QString dictionaryFilePath(const QString& name) const;
    // Of the headwords in SpisSlov, built when the list is filled.
    std::unique_ptr<TypeAheadIndex> headwordIndex_;

    QMetaObject::Connection treeChange_;
    CachedIniFile bookDescriptorFile_;
    bool shown_ = false;
    bool returningForCommentary_ = false;  // ShowCommentary's return to material 0 is under way
};
