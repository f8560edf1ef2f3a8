// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPainter;
class QScrollBar;

// A tab strip with its tabs at the bottom that grows a further row of tabs whenever the tabs no
// longer fit in the rows it has (QTabBar has no rows). The area above the tabs belongs to the
// children the window places there. As with native multi-row tabs, the row holding the selected
// tab is moved next to that area. The rows take at most a third of the strip's height; when there
// are more, a scroll bar beside them (and the wheel over them) scrolls the rest into view.
class MultiRowTabStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr int TabHeight = 18;

    explicit MultiRowTabStrip(QWidget* parent = nullptr);

    void addTab(const QString& caption);
    void clear();
    int count() const;
    QString caption(int index) const;  // empty for an index out of range

    // First tab whose caption equals `text` ignoring Latin and Cyrillic case, or -1.
    int indexOfCaption(const QString& text) const;

    // -1 when no tab is selected. Selecting from code never emits tabChangedByUser.
    // -1 deselects; any other index out of range is ignored.
    int currentIndex() const;
    void setCurrentIndex(int index);

    // What a click on the tab does: selects it and emits tabChangedByUser, unless it is the
    // selected tab already or out of range. Assistive technology presses tabs through this.
    void clickTab(int index);

    int rowCount() const;
    // The rows drawn at once: all of them, or as many as fit in a third of the strip.
    int shownRowCount() const;
    // The first row drawn, counted from the selected tab's row; selecting a tab scrolls back to it.
    int firstShownRow() const;
    void scrollRows(int firstRow);
    int tabHeight() const { return TabHeight; }

    // Where the tab is drawn now; empty for an index out of range or in a row scrolled away.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Only for a change the user makes with the mouse or keyboard.
    void tabChangedByUser(int index);
    // The number of rows shown changed, so the children above the tabs need new heights.
    void rowCountChanged(int rows);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A tab's place in the rows as they are filled; where each row is drawn follows from the
    // selection (tabRect), so selecting needs no new layout.
    struct TabPlace {
        int left = 0;
        int width = 0;
        int row = 0;
    };

    void placeTab(int index, int rowWidth);
    void placeTabs();
    void updateRowCount();
    int mostShownRows() const;
    int rowWidth() const;
    void updateScrollBar();
    int tabAt(const QPoint& point) const;
    int tabWidth(const QString& caption) const;
    void select(int index);
    void setHovered(int index);
    QRect pageRect() const;
    QRect drawnTabRect(int index) const;
    void drawTab(QPainter& painter, int index) const;

    QStringList captions_;
    QList<TabPlace> places_;
    int current_ = -1;
    int hovered_ = -1;
    int rows_ = 1;
    int shownRows_ = 1;
    int firstShownRow_ = 0;
    bool scrolls_ = false;
    QScrollBar* rowScroller_ = nullptr;
};
