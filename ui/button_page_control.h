#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QStackedWidget;
class QToolButton;

// A page control whose page selectors are flat buttons with an image and a caption, wrapping
// into further rows when they do not fit side by side (the left panel is narrow).
class ButtonPageControl final : public QWidget {
    Q_OBJECT

public:
    explicit ButtonPageControl(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QIcon& icon, const QString& caption);
    int count() const;
    QString caption(int index) const;
    QWidget* page(int index) const;

    int currentIndex() const;
    // From code: no pageChangedByUser.
    void setCurrentIndex(int index);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void pageChangedByUser(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    void showPage(int index);

    QList<QToolButton*> buttons_;
    QStackedWidget* pages_ = nullptr;
    int buttonAreaHeight_ = 0;
};
