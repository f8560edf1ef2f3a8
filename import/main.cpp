// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/app_error.h"
#include "import/command_line.h"
#include "import/import_job.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // A SWORD module's entries are read on one thread and freed on another; with one malloc
    // arena the memory they free is used again rather than kept aside per thread.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    CommandLine command;
    try {
        command = parseCommandLine(application.arguments().mid(1));
    } catch (const AppError& error) {
        err << "tiveran-import: " << error.message() << "\nTry 'tiveran-import --help'.\n";
        return 2;
    }

    switch (command.mode) {
    case CommandLine::Mode::Help:
        out << helpText();
        return 0;
    case CommandLine::Mode::List:
        return runList(out);
    case CommandLine::Mode::Import:
        command.options.showProgress = isatty(STDOUT_FILENO) != 0;
        return runImport(command.sources, command.options, out, err);
    }
    return 2;
}
