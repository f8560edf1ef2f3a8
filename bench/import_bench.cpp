// Converting the whole KJV from its Debian SWORD module (engKJV2006eb) into a book module, as
// tiveran-import does it: read, render, transliterate, write and rename into place. The reference
// is the SWORD read alone on the same module: every entry's raw text through libsword, which any
// conversion must do first. The conversion must stay within 10 seconds.
#include "bench_support.h"

#include "import/import_job.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <memory>

namespace {

constexpr int Runs = 3;
constexpr double LimitMs = 10000;
const char* const Module = "engKJV2006eb";

qint64 readEveryEntry()
{
    sword::SWMgr manager;
    sword::SWModule* module = manager.getModule(Module);
    const sword::VersificationMgr::System* system =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
    std::unique_ptr<sword::VerseKey> key(static_cast<sword::VerseKey*>(module->createKey()));
    key->setIntros(true);
    key->setAutoNormalize(false);
    const int oldTestamentBooks = system->getBMAX()[0];
    qint64 bytes = 0;
    for (int b = 0; b < system->getBookCount(); ++b) {
        const sword::VersificationMgr::Book* book = system->getBook(b);
        for (int c = 0; c <= book->getChapterMax(); ++c) {
            for (int v = 0; v <= (c == 0 ? 0 : book->getVerseMax(c)); ++v) {
                key->setTestament(b < oldTestamentBooks ? 1 : 2);
                key->setBook(char(b < oldTestamentBooks ? b + 1 : b - oldTestamentBooks + 1));
                key->setChapter(c);
                key->setVerse(v);
                module->setKey(key.get());
                bytes += qint64(module->getRawEntryBuf().length());
            }
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    {
        sword::SWMgr manager;
        if (!manager.getModule(Module)) {
            std::printf("the SWORD module %s is not installed (apt-get install sword-text-kjv): nothing to time\n", Module);
            return 0;
        }
    }

    qint64 rawBytes = 0;
    const double swordRead = medianMs(Runs, [&] { rawBytes = readEveryEntry(); });

    QString report;
    const double conversion = medianMs(Runs, [&] {
        QTemporaryDir folder;
        ImportOptions options;
        options.programFolder = folder.path();
        QString errors;
        QTextStream out(&report);
        QTextStream err(&errors);
        report.clear();
        if (runImport({QString::fromLatin1(Module)}, options, out, err) != 0) {
            std::fprintf(stderr, "%s", qPrintable(errors));
            std::exit(1);
        }
    });

    std::printf("whole KJV (%s) converted into a book module: %.0f ms (median of %d)\n", Module, conversion, Runs);
    std::printf("  %s", qPrintable(report.section(u'\n', 0, 0) + u'\n'));
    std::printf("reference, the SWORD read alone (%lld bytes of raw entries): %.0f ms\n", static_cast<long long>(rawBytes), swordRead);
    std::printf("ratio: %.1f\n", conversion / swordRead);
    std::printf("limit %.0f ms: %s\n", LimitMs, conversion <= LimitMs ? "within" : "EXCEEDED");
    return conversion <= LimitMs ? 0 : 1;
}
