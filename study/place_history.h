// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

// A part shown in the book view, as back and forward return to it.
struct StudyPlace {
    QString moduleTitle;
    int material = -1;
    QString part;
    QString verse;  // the verse last chosen there; empty for none
    bool samePart(const StudyPlace& other) const
    {
        return moduleTitle == other.moduleTitle && material == other.material && part == other.part;
    }
};

// The parts opened in this run, as a browser keeps its pages: a new part drops those ahead of
// the current one; going back and forward moves through the rest.
class PlaceHistory final {
public:
    static constexpr int MaxPlaces = 200;

    // Showing the current part again (as going back does) only updates its verse.
    void visit(const StudyPlace& place);
    void chooseVerse(const QString& verse);
    std::optional<StudyPlace> back();
    std::optional<StudyPlace> forward();
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < places_.size(); }

private:
    QList<StudyPlace> places_;
    qsizetype current_ = -1;
};
