#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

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
