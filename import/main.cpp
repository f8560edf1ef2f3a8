#include "common/app_error.h"
#include "import/command_line.h"
#include "import/import_job.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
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
