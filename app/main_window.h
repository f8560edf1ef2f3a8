#pragma once

#include "app/unit_state.h"

#include <QMainWindow>
#include <QPoint>
#include <optional>

class ButtonPageControl;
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

// The main window. Every control carries the name the handlers use, also as its objectName;
// the handlers are defined in the folder of the subsystem they belong to.
class TGlOkno final : public QMainWindow {
    Q_OBJECT

public:
    explicit TGlOkno(QWidget* parent = nullptr);
    ~TGlOkno() override;

    UnitState state;
    TOknoNas* OknoNas = nullptr;  // the settings dialog, created right after this window

    // Menus, tool bar, status bar.
    QMenuBar* GlMen = nullptr;
    QMenu* GlMenFayl = nullptr;
    QAction* GlMenFaylSoh = nullptr;
    QAction* GlMenFaylPech = nullptr;
    QAction* GlMenFaylRaz = nullptr;
    QAction* GlMenFaylVyh = nullptr;
    QMenu* GlMenSer = nullptr;
    QAction* GlMenSerNas = nullptr;
    QMenu* GlMenSprav = nullptr;
    QAction* GlMenSpravSis = nullptr;
    QAction* GlMenSpravWeb = nullptr;
    QAction* GlMenSpravRaz = nullptr;
    QAction* GlMenSpravOProg = nullptr;
    QMenu* KonMen = nullptr;
    QAction* KonMenKop = nullptr;
    QAction* KonMenVyd = nullptr;
    QToolBar* PanIns = nullptr;
    QAction* PanInsRaz = nullptr;
    QAction* PanInsSoh = nullptr;
    QAction* PokSpLevPan = nullptr;
    QAction* PanInsSpravSis = nullptr;
    QStatusBar* StrSos = nullptr;
    QLabel* statusPanels[3] = {};
    ImageList* SpisIkon = nullptr;

    // Left panel.
    QSplitter* mainSplitter = nullptr;  // LevPan | SredPan | PravPan, handles SHirLevPan and SHirPravPan
    QFrame* LevPan = nullptr;
    ButtonPageControl* SlovPoiskKomParMes = nullptr;
    QWidget* OblElemUprSlov = nullptr;
    QSplitter* slovSplitter = nullptr;  // PerSlov over LevNizhPan, handle VysLevNizhPan
    MultiRowTabStrip* PerSlov = nullptr;
    RichTextView* OblSlovStat = nullptr;
    QWidget* LevNizhPan = nullptr;
    QListWidget* SpisSlov = nullptr;
    QLineEdit* OknoZapSlov = nullptr;
    QWidget* OblElemUprPois = nullptr;
    QGroupBox* OblVybDiap = nullptr;
    QLabel* S = nullptr;
    QComboBox* NachDiapPois = nullptr;
    QLabel* Po = nullptr;
    QComboBox* KonDiapPois = nullptr;
    QFrame* RamPois = nullptr;
    QLineEdit* OknoZapPois = nullptr;
    QCheckBox* SlovaCel = nullptr;
    QCheckBox* UchetReg = nullptr;
    QPushButton* Nayti = nullptr;
    RichTextView* OblRezPois = nullptr;
    QWidget* OblElemUprKom = nullptr;
    MultiRowTabStrip* PerKom = nullptr;
    RichTextView* OblKom = nullptr;
    QWidget* OblElemUprParMes = nullptr;
    QListWidget* SpisParMest = nullptr;

    // Right panel.
    QWidget* PravPan = nullptr;
    QSplitter* pravSplitter = nullptr;  // PanNavig over ZHurZak, handle VysZHurZak
    QFrame* PanNavig = nullptr;
    QTreeWidget* DrevPredKnig = nullptr;
    QComboBox* SpisMatKnig = nullptr;
    QComboBox* SpisCHasMat = nullptr;
    QToolButton* VybStih = nullptr;
    QTabWidget* ZHurZak = nullptr;
    QWidget* OblElemUprZHur = nullptr;
    QListWidget* SpisZHurZapis = nullptr;
    QWidget* OblElemUprZak = nullptr;
    QLineEdit* OknoVvImenZak = nullptr;
    QToolButton* SozZak = nullptr;
    QToolButton* UdalZak = nullptr;
    QListWidget* SpisZak = nullptr;
    QFrame* PanVybStih = nullptr;
    QComboBox* SpisStih = nullptr;

    // Middle panel.
    QWidget* SredPan = nullptr;
    MultiRowTabStrip* PerKnig = nullptr;
    RichTextView* OblTekKnig = nullptr;
    QScrollArea* OblProkIzob = nullptr;
    QLabel* OblPokIzob = nullptr;
    QToolButton* ZakIzob = nullptr;

    // Window life.
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormClose();

    // Left panel pages.
    void SlovPoiskKomParMesChange();

    // Dictionaries.
    void PerSlovChange();
    void OknoZapSlovChange();
    void OknoZapSlovKeyDown(int key);
    void SpisSlovDblClick();
    void SpisSlovKeyDown(int key);

    // Search.
    void NachDiapPoisChange();
    void KonDiapPoisChange();
    void OknoZapPoisKeyDown(int key);
    void NaytiClick();

    // Commentaries and parallel passages.
    void PerKomChange();
    void SpisParMestDblClick();
    void SpisParMestKeyDown(int key);

    // Book reader.
    void PerKnigChange();
    void OblTekKnigChange();
    void OblTekKnigMouseDown(Qt::MouseButton button, QPoint position);
    void OblTekKnigMouseMove(QPoint position);
    void ZakIzobClick();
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

    // Journal and bookmarks.
    void ZHurZakChange();
    void SpisZHurZapisDblClick();
    void SpisZHurZapisKeyDown(int key);
    void OknoVvImenZakKeyDown(int key);
    void SozZakClick();
    void UdalZakClick();
    void SpisZakDblClick();
    void SpisZakKeyDown(int key);

    // Window commands.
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

    // Shared steps.
    void DiscoverModules(const QString& kindFolder, MultiRowTabStrip* tabs, QString& folderList);
    std::optional<QString> FindModuleFolder(const QString& folderList, const QString& kindFolder,
                                            const MultiRowTabStrip* tabs) const;
    void LoadRecordLabels(const QString& file, QListWidget* list);
    void showRandomWord();
    void AddJournalEntry();
    void updateJournalListWidth();
    void ShowCommentary(int material, const QString& label, bool isLastPart, const QString& nextLabel);

    // The tree's change handler is detached while the tree is refilled or destroyed.
    void attachTreeChange();
    void detachTreeChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    QWidget* buildLeftPanel();
    QWidget* buildMiddlePanel();
    QWidget* buildRightPanel();
    void connectHandlers();

    QMetaObject::Connection treeChange_;
    bool shown_ = false;
};
