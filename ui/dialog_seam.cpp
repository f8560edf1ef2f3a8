// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/dialog_seam.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Runs the font, colour, save and print dialogs through replaceable functions. Each execute()
// packs the dialog's stored state into a request and hands it to the installed presenter, or to
// the real Qt dialog while that presenter is empty. A font, colour or save answer replaces the
// stored state only if one comes back, so a cancelled run leaves it as it was. The print dialog
// passes a pointer to its own printer instead, which is set up in place. The presenters are
// function-local statics, so one presenter serves all dialogs of its kind.
FontDialogPresenter& fontPresenter()
{
    static FontDialogPresenter installed;
    return installed;
}

ColorDialogPresenter& colorPresenter()
{
    static ColorDialogPresenter installed;
    return installed;
}

SaveDialogPresenter& savePresenter()
{
    static SaveDialogPresenter installed;
    return installed;
}

PrintDialogPresenter& printPresenter()
{
    static PrintDialogPresenter installed;
    return installed;
}

void showSwatch(QPushButton* button, const QColor& color)
{
    QPixmap swatch(40, 12);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
    // The default icon size is a small square and would shrink the 40 by 12 strip.
    button->setIconSize(swatch.size());
}

// Enter anywhere in the embedded font dialog confirms the whole dialog; the embedded one, having
// no buttons, would swallow it.
class EnterConfirms final : public QObject {
public:
    // The dialog is also the parent, so the filter is deleted together with the object it points
    // to.
    explicit EnterConfirms(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter on the number pad carries KeypadModifier, so that bit is masked out first;
            // Ctrl+Enter or Shift+Enter still passes through.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                dialog_->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
};

// The family and style the font is drawn with: a stored face the system lacks ("Times New
// Roman" on Debian) is drawn with its substitute, which the dialog's list does have. Without the
// style's own name ("Regular", "Book") the dialog would select the first style it lists.
QFont drawnFont(const QFont& font)
{
    const QFontInfo drawnAs(font);
    QFont drawn = font;
    drawn.setFamily(drawnAs.family());
    drawn.setStyleName(drawnAs.styleName());
    return drawn;
}

// Qt's font dialog has no text colour, so it is embedded beside a colour button of our own.
std::optional<FontChoice> runRealFontDialog(const FontDialogRequest& request)
{
    QDialog dialog(request.parent);
    dialog.setWindowTitle(QStringLiteral("Шрифт"));
    auto* layout = new QVBoxLayout(&dialog);

    // Kept for the comparison after exec(), which tells whether the user picked another family.
    const QFont shown = drawnFont(request.current.font);
    auto* fonts = new QFontDialog(shown, &dialog);
    // A QDialog is a window of its own even with a parent; these flags make it a plain child that
    // the layout can hold.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    layout->addWidget(fonts);
    fonts->installEventFilter(new EnterConfirms(&dialog));
    // Esc inside the embedded dialog would close only that part.
    QObject::connect(fonts, &QDialog::finished, &dialog, &QDialog::done);

    // A request without a valid colour starts from black, so the swatch and the returned choice
    // have a colour even if the user never picks one.
    QColor color = request.current.color.isValid() ? request.current.color : QColor(Qt::black);
    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(QStringLiteral("Цвет:"), &dialog);
    auto* colorButton = new QPushButton(&dialog);
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would open the
    // colour dialog instead of confirming.
    colorButton->setAutoDefault(false);
    showSwatch(colorButton, color);
    // The lambda refers to locals of this function, which outlive its calls because clicks arrive
    // while exec() below is running. A cancelled colour dialog returns an invalid colour and
    // changes nothing.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog, QStringLiteral("Цвет"));
        if (chosen.isValid()) {
            color = chosen;
            showSwatch(colorButton, color);
        }
    });
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(colorButton);
    colorRow->addStretch(1);
    layout->addLayout(colorRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Changing the window flags leaves a widget hidden, so it has to be shown explicitly.
    fonts->show();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog was opened with the substitute's family. If that is still selected, the stored
    // name is put back: "Times New Roman" shown as "Liberation Serif" and confirmed at size 14
    // returns "Times New Roman" at 14.
    QFont chosen = fonts->currentFont();
    if (chosen.family() == shown.family())
        chosen.setFamily(request.current.font.family());
    return FontChoice{chosen, color};
}

// getColor() reports a cancelled dialog as an invalid colour, which is turned into nothing here.
std::optional<QColor> runRealColorDialog(const ColorDialogRequest& request)
{
    const QColor chosen = QColorDialog::getColor(request.current, request.parent, QStringLiteral("Цвет"));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<SaveChoice> runRealSaveDialog(const SaveDialogRequest& request)
{
    QFileDialog dialog(request.parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileType& type : request.types)
        filters.append(QStringLiteral("%1 (%2)").arg(type.caption, type.pattern));
    dialog.setNameFilters(filters);
    // Types count from 1 and the list from 0, so type 2 selects filters[1]; value() tolerates an
    // index outside the list.
    dialog.selectNameFilter(filters.value(request.current.type - 1));
    // selectedFiles() gives absolute paths, so a name from an earlier run brings its folder along
    // and the start folder no longer matters.
    if (!request.current.fileName.isEmpty())
        dialog.selectFile(request.current.fileName);
    else if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The second filter gives 1 + 1 = 2; a filter not found gives -1 + 1 = 0, which is raised to
    // 1.
    return SaveChoice{dialog.selectedFiles().constFirst(), qMax(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1)};
}

// The dialog writes the accepted settings into request.printer, so only yes or no is returned.
bool runRealPrintDialog(const PrintDialogRequest& request)
{
    QPrintDialog dialog(request.printer, request.parent);
    // Without a printer, a PDF file is the only place the text can go.
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    dialog.setOptions(noPrinter ? QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile
                                : QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

FontDialogPresenter setFontDialogPresenter(FontDialogPresenter presenter)
{
    return std::exchange(fontPresenter(), std::move(presenter));
}

ColorDialogPresenter setColorDialogPresenter(ColorDialogPresenter presenter)
{
    return std::exchange(colorPresenter(), std::move(presenter));
}

bool FontDialog::execute(QWidget* parent)
{
    const FontDialogRequest request{name_, current_, parent};
    const std::optional<FontChoice> chosen = fontPresenter() ? fontPresenter()(request) : runRealFontDialog(request);
    if (!chosen)
        return false;
    current_ = *chosen;
    return true;
}

bool ColorDialog::execute(QWidget* parent)
{
    const ColorDialogRequest request{name_, current_, parent};
    const std::optional<QColor> chosen = colorPresenter() ? colorPresenter()(request) : runRealColorDialog(request);
    if (!chosen)
        return false;
    current_ = *chosen;
    return true;
}

SaveDialogPresenter setSaveDialogPresenter(SaveDialogPresenter presenter)
{
    return std::exchange(savePresenter(), std::move(presenter));
}

PrintDialogPresenter setPrintDialogPresenter(PrintDialogPresenter presenter)
{
    return std::exchange(printPresenter(), std::move(presenter));
}

bool SaveDialog::execute(QWidget* parent)
{
    // The fields are filled by position, so their order must match SaveDialogRequest, with the
    // parent before the start folder.
    const SaveDialogRequest request{name_, types_, current_, parent, startFolder_};
    const std::optional<SaveChoice> chosen = savePresenter() ? savePresenter()(request) : runRealSaveDialog(request);
    if (!chosen)
        return false;
    current_ = *chosen;
    return true;
}

PrintDialog::PrintDialog(QString name) : name_(std::move(name)) {}

// Defined here because deleting the printer needs the complete QPrinter type, which the header
// only declares.
PrintDialog::~PrintDialog() = default;

QPrinter& PrintDialog::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool PrintDialog::execute(QWidget* parent)
{
    // printer() creates the printer if needed, so neither path gets a null pointer.
    const PrintDialogRequest request{name_, &printer(), parent};
    return printPresenter() ? printPresenter()(request) : runRealPrintDialog(request);
}
