#include "fixture_folder.h"
#include "window_session.h"

#include "app/main_window.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QSplitter>
#include <QtTest>

class TestApp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyNamedControlExists();
    void startsWithProgramFolderAndDiscoveredTabs();
    void extraTabRowTakesOneTabHeight();
    void minimumSizesHold();
    void leftPanelButtonTogglesTwiceBack();
};

void TestApp::everyNamedControlExists()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    TGlOkno& window = session.window;

    const char* names[] = {
        "GlOkno", "GlMen", "GlMenFayl", "GlMenFaylSoh", "GlMenFaylPech", "GlMenFaylRaz", "GlMenFaylVyh",
        "GlMenSer", "GlMenSerNas", "GlMenSprav", "GlMenSpravSis", "GlMenSpravWeb", "GlMenSpravRaz",
        "GlMenSpravOProg", "KonMen", "KonMenKop", "KonMenVyd", "PanIns", "PanInsRaz", "PanInsSoh",
        "PokSpLevPan", "PanInsSpravSis", "StrSos", "SpisIkon", "LevPan", "SlovPoiskKomParMes",
        "OblElemUprSlov", "PerSlov", "OblSlovStat", "VysLevNizhPan", "LevNizhPan", "SpisSlov", "OknoZapSlov",
        "OblElemUprPois", "OblVybDiap", "S", "NachDiapPois", "Po", "KonDiapPois", "RamPois", "OknoZapPois",
        "SlovaCel", "UchetReg", "Nayti", "OblRezPois", "OblElemUprKom", "PerKom", "OblKom",
        "OblElemUprParMes", "SpisParMest", "SHirLevPan", "PravPan", "PanNavig", "DrevPredKnig",
        "SpisMatKnig", "SpisCHasMat", "VybStih", "VysZHurZak", "ZHurZak", "OblElemUprZHur", "SpisZHurZapis",
        "OblElemUprZak", "OknoVvImenZak", "SozZak", "UdalZak", "SpisZak", "PanVybStih", "SpisStih",
        "SHirPravPan", "SredPan", "PerKnig", "OblTekKnig", "OblProkIzob", "OblPokIzob", "ZakIzob",
    };
    for (const char* name : names) {
        const QObject* found = QLatin1String(name) == QLatin1String("GlOkno")
                                   ? &window
                                   : window.findChild<QObject*>(QLatin1String(name));
        QVERIFY2(found, name);
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("ТИВЕРАН в. 1.0 - Beta"));
    QCOMPARE(window.findChild<QWidget*>(QStringLiteral("PanVybStih"))->isVisible(), false);
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("OknoVvImenZak"))->maxLength(), 25);
}

void TestApp::startsWithProgramFolderAndDiscoveredTabs()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("nt"), QStringLiteral("Новый Завет"));
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("bible"), QStringLiteral("Библия"));
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("slovar"), QStringLiteral("Словарь"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("alt"), QStringLiteral("Другие"));
    fixture.writeText(QStringLiteral("Tiveran.ini"), QStringLiteral("[Commentaries]\nSelected=толкования\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    QCOMPARE(window.state.ProgramFolder, QDir::currentPath() + QLatin1Char('/'));
    QCOMPARE(window.state.BookFolders, QStringLiteral("bible;nt;"));
    QCOMPARE(window.PerKnig->caption(0), QStringLiteral("Библия"));
    QCOMPARE(window.PerKnig->caption(1), QStringLiteral("Новый Завет"));
    QCOMPARE(window.state.DictionaryFolders, QStringLiteral("slovar;"));
    QCOMPARE(window.PerSlov->currentIndex(), 0);
    QCOMPARE(window.state.CommentaryFolders, QStringLiteral("alt;tolk;"));
    QCOMPARE(window.PerKom->currentIndex(), 1);
    QCOMPARE(window.PerKnig->currentIndex(), 0);
}

void TestApp::extraTabRowTakesOneTabHeight()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    TGlOkno& window = session.window;
    for (int i = 0; i < 8; ++i)
        window.PerKnig->addTab(QStringLiteral("Перевод номер %1").arg(i));
    window.resize(1600, 600);
    QVERIFY(session.show());
    QTRY_COMPARE(window.PerKnig->rowCount(), 1);
    const int oneRow = window.OblTekKnig->height();
    QCOMPARE(oneRow, window.PerKnig->height() - 18 - 15);

    window.resize(600, 600);
    QTRY_VERIFY(window.PerKnig->rowCount() > 1);
    const int rows = window.PerKnig->rowCount();
    QCOMPARE(window.OblTekKnig->height(), window.PerKnig->height() - rows * 18 - 15);

    window.resize(1600, 600);
    QTRY_COMPARE(window.PerKnig->rowCount(), 1);
    QCOMPARE(window.OblTekKnig->height(), oneRow);
}

void TestApp::minimumSizesHold()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    window.resize(300, 200);
    QTRY_COMPARE(window.size(), QSize(584, 402));
    window.MainSplitter->setSizes({100, 300, 168});
    QVERIFY(window.LevPan->width() >= 218);
}

void TestApp::leftPanelButtonTogglesTwiceBack()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    const int width = window.LevPan->width();
    window.PokSpLevPan->trigger();
    QVERIFY(!window.LevPan->isVisible());
    window.PokSpLevPan->trigger();
    QVERIFY(window.LevPan->isVisible());
    QCOMPARE(window.LevPan->width(), width);
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
