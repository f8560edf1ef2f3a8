// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/command_line.h"

#include "common/app_error.h"
#include "import/module_install.h"

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; `index` moves past it.
QString optionValue(const QStringList& arguments, qsizetype& index, const QString& option)
{
    // The value is read relative to `index`, which must stand on the option itself: either the
    // rest of that same argument after "=", or the whole of the argument that follows it.
    const QString& argument = arguments[index];
    // Only the first "=" splits, so a value may hold the sign itself: "--title=A=B" yields "A=B".
    const qsizetype equals = argument.indexOf(u'=');
    // A bare "--to=" yields an empty string here instead of taking the next argument; the caller
    // has to test for empty values where they matter.
    if (equals >= 0)
        return argument.mid(equals + 1);
    if (index + 1 >= arguments.size())
        throw AppError(QStringLiteral("%1 needs a value").arg(option));
    // Moving the caller's index makes the loop's own increment step past the value, which would
    // otherwise be read a second time as a SOURCE.
    return arguments[++index];
}

} // namespace

// Works in two stages: the loop collects options and sources in whatever order they come, then the
// checks after it pick the mode and test the combination. A malformed option therefore throws even
// when --help is also given, because the loop ends before help is looked at.
CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine command;
    bool list = false;
    bool help = false;
    // Kept apart from the folder's text so that "--to=" still counts as given when --list refuses
    // the option.
    bool toGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a SOURCE, and after "--" so does everything: "-- -x.xml" gives the
        // source "-x.xml" instead of an unknown option.
        if (optionsEnded || !argument.startsWith(QLatin1String("-")) || argument == QLatin1String("-")) {
            command.sources.append(argument);
            continue;
        }
        // The name is what stands before the first "=", so "--to=/lib" and "--to /lib" both
        // compare as "--to". An argument without the sign is its own name.
        const QString option = argument.section(u'=', 0, 0);
        // The whole argument is compared here, not just its name, so "--=x" does not end the
        // options; it falls through to the unknown option error.
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            help = true;
        } else if (option == QLatin1String("--list")) {
            list = true;
        } else if (option == QLatin1String("--to")) {
            command.options.programFolder = optionValue(arguments, i, option);
            toGiven = true;
        } else if (option == QLatin1String("--name")) {
            command.options.folderName = optionValue(arguments, i, option);
            // Testing the name while parsing turns a bad one into a command line error, which
            // main() answers with exit status 2 before a source is opened.
            if (!isValidFolderName(command.options.folderName))
                throw AppError(QStringLiteral("--name %1: a folder name starts with a Latin letter and holds only Latin letters, digits, \"-\" and \"_\"")
                                   .arg(command.options.folderName));
        } else if (option == QLatin1String("--title")) {
            // Simplifying trims the title and folds runs of blanks into one, so a title made only
            // of blanks becomes empty and is refused. An empty title in the options means "use the
            // source's own", so it cannot also stand for an explicit choice.
            command.options.title = optionValue(arguments, i, option).simplified();
            if (command.options.title.isEmpty())
                throw AppError(QStringLiteral("--title needs a text"));
        } else if (option == QLatin1String("--notes")) {
            const QString value = optionValue(arguments, i, option);
            if (value == QLatin1String("keep"))
                command.options.notes = NotesMode::Keep;
            else if (value == QLatin1String("drop"))
                command.options.notes = NotesMode::Drop;
            else
                throw AppError(QStringLiteral("--notes takes keep or drop, not %1").arg(value));
        } else if (option == QLatin1String("--replace")) {
            command.options.replace = true;
        } else {
            throw AppError(QStringLiteral("unknown option %1").arg(argument));
        }
    }

    // Help is tested first, so it wins over --list and over a missing SOURCE or --to.
    if (help) {
        command.mode = CommandLine::Mode::Help;
        return command;
    }
    if (list) {
        if (!command.sources.isEmpty() || toGiven)
            throw AppError(QStringLiteral("--list takes no SOURCE and no --to"));
        command.mode = CommandLine::Mode::List;
        return command;
    }
    if (command.sources.isEmpty())
        throw AppError(QStringLiteral("no SOURCE given"));
    // The second test catches "--to=" and an empty quoted argument, which set the flag but name no
    // folder.
    if (!toGiven || command.options.programFolder.isEmpty())
        throw AppError(QStringLiteral("--to FOLDER is missing: the program folder to write the modules into"));
    // One set of options serves the whole run, so with two sources "--name x" would send both
    // modules to the folder x. The emptiness tests work because an empty text means that the
    // option was not given.
    if (command.sources.size() > 1 && (!command.options.folderName.isEmpty() || !command.options.title.isEmpty()))
        throw AppError(QStringLiteral("--name and --title go with a single SOURCE"));
    command.mode = CommandLine::Mode::Import;
    return command;
}

QString helpText()
{
    // The text starts right after the opening parenthesis, so the page has no blank first line,
    // and it ends with a line break. It must not contain a closing parenthesis directly followed
    // by a double quote, which would end the raw literal early.
    return QStringLiteral(R"(NAME
    tiveran-import - convert SWORD modules, OSIS and Zefania XML Bibles into Tiveran modules

SYNOPSIS
    tiveran-import --list
    tiveran-import SOURCE... --to FOLDER [--name FOLDERNAME] [--title TITLE]
                   [--notes keep|drop] [--replace]
    tiveran-import --help

DESCRIPTION
    Writes book, commentary and dictionary modules into the program folder FOLDER, the folder
    that holds Books, Comment and Dic. The program opens them as they are written: no further
    step is needed.

    A SOURCE is the name of an installed SWORD module (see --list) or the path of an XML file
    (a name that ends in .xml or holds a /). SWORD Bibles, commentaries and lexicons are read
    through libsword; XML files are OSIS, with verses in either the container or the milestone
    form, or Zefania XML, and are read as a stream: no tree of the file is built in memory.

    A Bible becomes a book module in Books: its books of the 66 of the canon in the order of the
    program's book codes, each chapter a part and each verse one line that starts with its
    number, in the source's own numbering; the versification is recorded in the introduction,
    which is the module's first material. Books outside the 66 go to a second module,
    FOLDERNAME-apocrypha, marked as apocrypha. A commentary becomes a module in Comment with one
    file per book; a lexicon or dictionary becomes a module in Dic with its headwords in the
    source's order, split into volumes FOLDERNAME, FOLDERNAME2, ... when its articles would pass
    the 4,000,001 bytes that the program reads of them.

    Text is written in CP1251. Letters and signs that CP1251 lacks are transliterated by a table
    of our own (Greek and Hebrew letters, letters with accents, typographic quotes, dashes and
    spaces); every substitution is counted and reported at the end.

    Each module is written into a hidden folder beside its place and renamed into place once it
    is complete, so an import that is interrupted never leaves half a module.

OPTIONS
    --list
        Lists the installed SWORD modules (libsword looks in SWORD_PATH, ~/.sword and
        /usr/share/sword) and the modules each would become.

    --to FOLDER
        The program folder. When it does not exist but the folder it would be in does, it is
        created; Books, Comment and Dic are created in it as needed.

    --name FOLDERNAME
        The module's folder name, instead of one made from the source's name. It starts with a
        Latin letter and holds only Latin letters, digits, "-" and "_". With one SOURCE only.

    --title TITLE
        The module's title, its tab caption in the program, instead of the source's own.
        With one SOURCE only.

    --notes keep|drop
        Footnotes and Strong's numbers are dropped (the default) or kept. Kept, a chapter's
        notes follow its verses, one line per verse such as "[3] note; word H1234": within the
        verses their digits would take the marks of the verse numbers. In commentaries and
        dictionaries they stay in place, in brackets.

    --replace
        Replaces a module folder that exists. Without it an existing folder is never touched
        and that SOURCE fails.

    --help
        Shows this page.

OUTPUT
    On a terminal a progress bar follows each SOURCE. For each module written one line gives
    its folder, its title and what it holds; warnings follow where the program will not show
    something as the source has it (a verse number that a verse's text repeats, text past what
    the program reads of a book, which is left out). Numbers in titles are written in Roman
    numerals, and ">" and "=" in titles and names are replaced, so that the program marks
    every verse and records every place. The substitutions made for CP1251 close each SOURCE.

    Errors go to the standard error, one line each: a SWORD module that is not installed, a
    file that cannot be read, XML that is not well formed (with its line and column), a module
    folder that exists, a program folder that is a file, missing or read-only.

EXIT STATUS
    0   every SOURCE was converted (or --list, --help).
    1   a SOURCE could not be converted; the others were still converted.
    2   the command line is wrong.

EXAMPLES
    tiveran-import --list
    tiveran-import engKJV2006eb MHCC Nave --to ~/Tiveran
    tiveran-import synodal.xml --to ~/Tiveran --name synodal --title "Синодальный перевод"
)");
}
