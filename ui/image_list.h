// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

// The twelve 16 x 16 pictures that the menus, the tool bar, the page buttons and the contents
// tree share, by index.
class ImageList final : public QObject {
    Q_OBJECT

public:
    enum Index {
        BookClosed = 0,
        BookOpen = 1,
        Sheet = 2,
        Dictionary = 3,
        Search = 4,
        Comments = 5,
        Parallel = 6,
        SidePanel = 7,
        Save = 8,
        Copy = 9,
        Help = 10,
        Print = 11,
    };

    explicit ImageList(QObject* parent = nullptr);

    int count() const { return int(icons_.size()); }
    QIcon icon(int index) const;

private:
    QList<QIcon> icons_;
};
