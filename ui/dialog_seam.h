// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPrinter;
class QWidget;

// Every modal platform dialog of the program runs through here, so tests answer it instead of
// blocking on it. Without an installed presenter the real Qt dialogs are shown.

struct FontChoice {
    QFont font;
    QColor color;
};

struct FontDialogRequest {
    QString name;  // the dialog's name, e.g. "DialSHrKnig"
    FontChoice current;
    QWidget* parent = nullptr;
};

struct ColorDialogRequest {
    QString name;
    QColor current;
    QWidget* parent = nullptr;
};

// A presenter returns what the user confirmed, or nothing when the user cancelled.
using FontDialogPresenter = std::function<std::optional<FontChoice>(const FontDialogRequest&)>;
using ColorDialogPresenter = std::function<std::optional<QColor>(const ColorDialogRequest&)>;

// Each returns the presenter installed before; an empty one brings the real dialog back.
FontDialogPresenter setFontDialogPresenter(FontDialogPresenter presenter);
ColorDialogPresenter setColorDialogPresenter(ColorDialogPresenter presenter);

// A font dialog that keeps its current font and text colour between runs: shown when run,
// replaced by the user's choice when confirmed.
class FontDialog final {
public:
    explicit FontDialog(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    const FontChoice& current() const { return current_; }
    void setCurrent(const FontChoice& choice) { current_ = choice; }

    // True when the user confirmed; current() is then the choice.
    bool execute(QWidget* parent);

private:
    QString name_;
    FontChoice current_;
};

// The colour dialog, holding its current colour in the same way.
class ColorDialog final {
public:
    explicit ColorDialog(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    QColor current() const { return current_; }
    void setCurrent(const QColor& color) { current_ = color; }

    bool execute(QWidget* parent);

private:
    QString name_;
    QColor current_ = Qt::white;
};

// One entry of a save dialog's type list, e.g. {"Текстовый документ", "*.txt"}.
struct FileType {
    QString caption;
    QString pattern;
};

// The chosen name as the user left it (no extension added) and the type, counted from 1.
struct SaveChoice {
    QString fileName;
    int type = 1;
};

struct SaveDialogRequest {
    QString name;
    QList<FileType> types;
    SaveChoice current;
    QWidget* parent = nullptr;
    QString startFolder;  // where the dialog opens while no name has been chosen
};

struct PrintDialogRequest {
    QString name;
    QPrinter* printer = nullptr;  // the presenter sets it up as the user's choice would
    QWidget* parent = nullptr;
};

using SaveDialogPresenter = std::function<std::optional<SaveChoice>(const SaveDialogRequest&)>;
// True when the user chose to print.
using PrintDialogPresenter = std::function<bool(const PrintDialogRequest&)>;

SaveDialogPresenter setSaveDialogPresenter(SaveDialogPresenter presenter);
PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter);

// A save dialog that opens with the type and name chosen last time. It never adds an extension
// and never asks before replacing a file.
class SaveDialog final {
public:
    SaveDialog(QString name, QList<FileType> types) : name_(std::move(name)), types_(std::move(types)) {}

    const SaveChoice& current() const { return current_; }
    void setStartFolder(const QString& folder) { startFolder_ = folder; }

    // True when the user confirmed; current() is then the choice.
    bool execute(QWidget* parent);

private:
    QString name_;
    QList<FileType> types_;
    SaveChoice current_;
    QString startFolder_;
};

// The print dialog with no options of its own; its printer keeps the user's choice from one
// run to the next. The printer is made at the first run, so start-up never waits for the
// printing system.
class PrintDialog final {
public:
    explicit PrintDialog(QString name);
    ~PrintDialog();
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    QPrinter& printer();

    // True when the user chose to print on printer().
    bool execute(QWidget* parent);

private:
    QString name_;
    std::unique_ptr<QPrinter> printer_;
};
