// SPDX-License-Identifier: GPL-2.0-or-later
// Inputs that once cost minutes or gigabytes, each timed in the real window next to an ordinary
// input of the same size: a 0.9 MB part without a space, a 50 MB journal label and a 200 MB
// descriptor.
#include "bench_support.h"

#include "app/main_window.h"
#include "app/options/options_dialog.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/rich_text_view.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QTextDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int Runs = 5;
// Within the book text cap, with the next part's marker.
constexpr qsizetype PartLength = 900'000;

const QString Settings = QStringLiteral(
    "[MainWindow]\nTop=50\nLeft=50\nWidth=900\nHeight=640\nState=Normal\nPosition=Installed\n"
    "[Panels]\nLeft=218\nRight=168\nLeftLower=124\nRightLower=148\nLeftVisible=Y\n"
    "[Format]\nDictionariesFontType=Times New Roman\nDictionariesFontStyle=Normal\nDictionariesFontSize=12\n"
    "DictionariesFontColor=0\nDictionariesBackgroundColor=16777215\nBooksFontType=Times New Roman\n"
    "BooksFontStyle=Normal\nBooksFontSize=12\nBooksFontColor=0\nBooksBackgroundColor=16777215\n"
    "CommentariesFontType=Times New Roman\nCommentariesFontStyle=Normal\nCommentariesFontSize=12\n"
    "CommentariesFontColor=0\nCommentariesBackgroundColor=16777215\n");

// A program folder with one module whose material 1 has the given part 1 and a short part 2.
void writeLibrary(const QString& root, const QByteArray& part, const QByteArray& descriptorPadding,
                  const QByteArray& journal)
{
    writeBenchFile(root + QStringLiteral("Tiveran.ini"), crlfCp1251(Settings));
    writeBenchFile(root + QStringLiteral("Journal.rec"), journal);
    writeBenchFile(root + QStringLiteral("Bkmarks.rec"), {});
    writeBenchFile(root + QStringLiteral("Books/book/book.ini"),
                   crlfCp1251(QStringLiteral("[Data]\nTitle=Книга\n[0]\nName=Введение\nParts=1\n"
                                             "[1]\nName=Текст\nParts=2\n"))
                       + descriptorPadding);
    writeBenchFile(root + QStringLiteral("Books/book/00.txt"), crlfCp1251(QStringLiteral("<1>\nВведение\n")));
    writeBenchFile(root + QStringLiteral("Books/book/01.txt"),
                   "<1>\r\n" + part + "\r\n<2>\r\n" + crlfCp1251(QStringLiteral("Вторая часть\n")));
}

struct Program {
    explicit Program(const QString& root)
    {
        QDir::setCurrent(root);
        window = std::make_unique<TGlOkno>();
        window->OknoNas = new TOknoNas(window.get());
    }
    std::unique_ptr<TGlOkno> window;
};

double startMs(const QString& root)
{
    return medianMs(Runs, [&] {
        Program program(root);
        program.window->show();
        QApplication::processEvents();
    });
}

// Part 1 of material 1 shown and laid out, from part 2.
double showPartMs(const QString& root)
{
    Program program(root);
    TGlOkno& window = *program.window;
    window.show();
    QApplication::processEvents();
    window.SpisMatKnig->setCurrentIndex(1);
    window.SpisMatKnigChange();
    return medianMs(Runs, [&] {
        window.SpisCHasMat->setCurrentIndex(1);
        window.SpisCHasMatChange();
        window.SpisCHasMat->setCurrentIndex(0);
        window.SpisCHasMatChange();
        // The view lays a long text out bit by bit; the whole of it is what the user waits for.
        window.OblTekKnig->document()->documentLayout()->documentSize();
        QApplication::processEvents();
    });
}

void report(const char* what, double ours, const char* reference, double theirs)
{
    std::printf("  %-44s %9.1f ms   %-28s %9.1f ms   ratio %5.2f\n", what, ours, reference, theirs, ours / theirs);
}

} // namespace

int main(int argc, char* argv[])
{
    useOffscreenUnlessSet();
    QApplication application(argc, argv);
    paintScrollBarsInBands();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    const QString words = dir.path() + QStringLiteral("/words/");
    const QString unbroken = dir.path() + QStringLiteral("/unbroken/");
    const QString label = dir.path() + QStringLiteral("/label/");
    const QString descriptor = dir.path() + QStringLiteral("/descriptor/");

    QByteArray wordText(PartLength, '\xe6');  // "ж"
    for (qsizetype i = 7; i < wordText.size(); i += 8)
        wordText[i] = ' ';
    const QByteArray noSpace(PartLength, '\xe6');
    writeLibrary(words, wordText, {}, {});
    writeLibrary(unbroken, noSpace, {}, {});
    writeLibrary(label, "short part", {}, QByteArray(50'000'000, 'w') + "=Книга>Текст>2\r\n");
    writeLibrary(descriptor, "short part", QByteArray(200'000'000, ';'), {});
    writeLibrary(dir.path() + QStringLiteral("/plain/"), "short part", {}, "x=Книга>Текст>2\r\n");

    std::printf("long inputs, each against an ordinary input (median of %d runs)\n", Runs);
    report("0.9 MB part without a space, shown", showPartMs(unbroken), "0.9 MB part of words", showPartMs(words));
    report("start with a 50 MB journal label", startMs(label), "start with a short label",
           startMs(dir.path() + QStringLiteral("/plain/")));
    report("start with a 200 MB descriptor", startMs(descriptor), "start, ordinary descriptor",
           startMs(dir.path() + QStringLiteral("/plain/")));
    return 0;
}
