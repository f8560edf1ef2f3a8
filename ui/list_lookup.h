// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class QComboBox;
class QListWidget;

// A remembered text finds the first entry equal to it ignoring Latin and Cyrillic case, or -1.
int findEntryIgnoringCase(const QComboBox* list, const QString& text);
int findEntryIgnoringCase(const QListWidget* list, const QString& text);
