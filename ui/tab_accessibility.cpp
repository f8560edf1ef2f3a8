// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/tab_accessibility.h"

#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/page_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <utility>

namespace {

// All the announce functions below send their events through this one pointer, so replacing it
// redirects every one of them at once. The events are built on the sender's stack, so a sink may
// use the pointer it gets only until it returns.
AccessibilityEventSink eventSink = QAccessible::updateAccessibility;

// A tab of a strip is no widget of its own, so it gets an interface that knows its strip and
// its index; the strip's interface makes one per index and keeps it.
class StripTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index names a position, not a particular tab: if tabs go and others come, the same
    // interface describes whatever now stands at that index.
    StripTabAccessible(MultiRowTabStrip* strip, int index) : strip_(strip), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the second base class, so the cast has to adjust the pointer
        // before it becomes a void*; a plain `this` would point at the wrong base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // The QPointer turns null when the strip is destroyed, and the index falls out of range when
    // tabs go: with 3 tabs, 0 to 2 are valid. Methods that read or click the tab check this first.
    bool isValid() const override { return !strip_.isNull() && index_ < strip_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? strip_->caption(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = strip_->tabRect(index_);
        // The tab's rectangle is in the strip's coordinates, while accessibility works in screen
        // coordinates; moving the corner is enough, as the size stays the same.
        return {strip_->mapToGlobal(tab.topLeft()), tab.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool selected = strip_->currentIndex() == index_;
        state.selectable = true;
        state.selected = selected;
        state.focusable = strip_->focusPolicy() != Qt::NoFocus;
        // The strip takes the keyboard focus as a single widget, so the focus is credited to its
        // selected tab alone, as announceTabFocus() does.
        state.focused = selected && strip_->hasFocus();
        state.invisible = !strip_->isVisible() || strip_->tabRect(index_).isEmpty();
        state.disabled = !strip_->isEnabled();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            strip_->clickTab(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<MultiRowTabStrip> strip_;
    int index_ = 0;
};

class TabStripAccessible final : public QAccessibleWidget {
public:
    explicit TabStripAccessible(MultiRowTabStrip* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}

    ~TabStripAccessible() override
    {
        // The tab interfaces have no QObject whose destruction would drop them from Qt's registry,
        // so they are deleted here by id.
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The page tabs come first, then the widgets the strip holds above them (the page's views).
    int childCount() const override { return strip()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int tabs = strip()->count();
        if (index < 0)
            return nullptr;
        // With 3 tabs, child 4 is the base class's child 1.
        if (index >= tabs)
            return QAccessibleWidget::child(index - tabs);
        if (const auto known = tabs_.constFind(index); known != tabs_.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* tab = new StripTabAccessible(strip(), index);
        // Registering hands the interface to Qt's registry, and only the id is kept here. Later
        // calls for this index find the same interface again, even after the tab count has shrunk
        // and grown.
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int tabs = strip()->count();
        for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it) {
            // An interface outlives its tab, so one whose index is now past the last tab is
            // reported as no child.
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < tabs ? it.key() : -1;
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        // The reverse of child(): with 3 tabs, the base class's child 1 becomes 4.
        return widget < 0 ? -1 : tabs + widget;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint point = strip()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < strip()->count(); ++i) {
            if (strip()->tabRect(i).contains(point))
                return child(i);
        }
        // The base class gets the original x and y, since it too expects screen coordinates.
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface* focusChild() const override
    {
        // With no current tab the index is negative, and child() answers null.
        return strip()->hasFocus() ? child(strip()->currentIndex()) : QAccessibleWidget::focusChild();
    }

private:
    MultiRowTabStrip* strip() const { return static_cast<MultiRowTabStrip*>(widget()); }

    // Tab index to registered id, filled on demand by child(), which is const; hence mutable.
    mutable QHash<int, QAccessible::Id> tabs_;
};

// The button is the page tab; pressing it clicks it, which is what switches the page (a mere
// toggle of the checkable button would leave the page as it was).
class PageButtonAccessible final : public QAccessibleWidget {
public:
    explicit PageButtonAccessible(PageButton* button) : QAccessibleWidget(button, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && button()->isEnabled())
            button()->click();
    }

private:
    PageButton* button() const { return static_cast<PageButton*>(widget()); }
};

// Qt calls this with an object's class name, then with those of its base classes until an
// interface is found; null lets the search go on. The names are plain strings, so renaming a class
// without changing its string here would lose its interface without a compile error.
QAccessibleInterface* tabInterfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("MultiRowTabStrip"))
        return new TabStripAccessible(static_cast<MultiRowTabStrip*>(object));
    if (className == QLatin1String("ButtonPageControl"))
        return new QAccessibleWidget(static_cast<ButtonPageControl*>(object), QAccessible::PageTabList);
    if (className == QLatin1String("PageButton"))
        return new PageButtonAccessible(static_cast<PageButton*>(object));
    return nullptr;
}

void sendSelectedChanged(QObject* owner, int child)
{
    QAccessible::State changed;
    // The flag says that the selected state changed, not what it is now; the receiver reads that
    // from state(). The same event therefore serves a tab gaining the selection and one losing it.
    changed.selected = true;
    QAccessibleStateChangeEvent event(owner, changed);
    if (child >= 0)
        event.setChild(child);
    eventSink(&event);
}

}  // namespace

void installTabAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(tabInterfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

// Call this once the strip's current index has changed, because the focus event reads it from the
// strip, not from `current`. Going from 0 to 2 sends state changes for children 0 and 2, then a
// focus event for child 2 if the strip has the focus.
void announceTabSelection(MultiRowTabStrip* strip, int previous, int current)
{
    if (previous >= 0)
        sendSelectedChanged(strip, previous);
    if (current >= 0)
        sendSelectedChanged(strip, current);
    announceTabFocus(strip);
}

void announceTabFocus(MultiRowTabStrip* strip)
{
    if (!strip->hasFocus() || strip->currentIndex() < 0)
        return;
    QAccessibleEvent event(strip, QAccessible::Focus);
    event.setChild(strip->currentIndex());
    eventSink(&event);
}

// The strip must already count the tab: before that, child(index) would look among the widgets
// that follow the tabs.
void announceTabAdded(MultiRowTabStrip* strip, int index)
{
    QAccessibleEvent event(strip, QAccessible::ObjectCreated);
    event.setChild(index);
    eventSink(&event);
}

void announceTabsRemoving(MultiRowTabStrip* strip)
{
    // This has to run while the strip still counts its tabs, or nothing is sent. Going from last
    // to first (2, 1, 0 for 3 tabs) keeps the lower indexes valid for a receiver that drops each
    // child as it is told.
    for (int i = strip->count() - 1; i >= 0; --i) {
        QAccessibleEvent event(strip, QAccessible::ObjectDestroyed);
        event.setChild(i);
        eventSink(&event);
    }
}

void announcePageSelection(QWidget* pageButton)
{
    // The button is itself the page tab, so the event carries no child index.
    sendSelectedChanged(pageButton, -1);
}

AccessibilityEventSink setAccessibilityEventSink(AccessibilityEventSink sink)
{
    // Handing back the old sink lets the caller restore it later. The new one must not be null,
    // since it is called unchecked.
    return std::exchange(eventSink, sink);
}
