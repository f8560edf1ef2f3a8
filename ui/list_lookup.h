#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QTabWidget;

// A remembered text finds the first entry equal to it ignoring Latin and Cyrillic case, or -1.
int findEntryIgnoringCase(const QComboBox* list, const QString& text);
int findEntryIgnoringCase(const QListWidget* list, const QString& text);

// Selecting a page from code must not run the page control's change handler.
void selectPageFromCode(QTabWidget* pages, int index);
