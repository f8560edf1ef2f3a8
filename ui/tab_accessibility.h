// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class MultiRowTabStrip;
class QAccessibleEvent;
class QWidget;

// Makes the multi-row tab strips and the button page control known to assistive technology:
// each appears as a page tab list whose page tabs carry their captions, selected and focused
// states and a press action that does what a click does. Installing more than once is harmless;
// every strip and page control installs it when it is made.
void installTabAccessibility();

// The selected tab changed (from code or by the user): the tabs' states changed, and with the
// strip focused the focus moved to the new tab. -1 for no tab.
void announceTabSelection(MultiRowTabStrip* strip, int previous, int current);
// The strip took the keyboard focus: it lies on the selected tab.
void announceTabFocus(MultiRowTabStrip* strip);
// A tab was appended at `index`; all tabs are about to go. Screen readers learn of new and lost
// children from these.
void announceTabAdded(MultiRowTabStrip* strip, int index);
void announceTabsRemoving(MultiRowTabStrip* strip);
// A page button became the selected one or stopped being it.
void announcePageSelection(QWidget* pageButton);

// Where the announcements go: to assistive technology. Qt hands events to its own update
// handler only while a screen reader is attached, so tests record them here instead. Returns
// the sink installed before.
using AccessibilityEventSink = void (*)(QAccessibleEvent* event);
AccessibilityEventSink setAccessibilityEventSink(AccessibilityEventSink sink);
