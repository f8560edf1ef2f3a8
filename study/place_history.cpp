// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/place_history.h"

// Keeps the places in one list with an index of the current one, -1 until the first visit; back
// and forward move only that index.
void PlaceHistory::visit(const StudyPlace& place)
{
    if (current_ >= 0 && places_[current_].samePart(place)) {
        if (!place.verse.isEmpty())
            places_[current_].verse = place.verse;
        return;
    }
    // With five places and current index 2, three are kept and the new one becomes index 3.
    places_.resize(current_ + 1);
    places_.append(place);
    if (places_.size() > MaxPlaces)
        places_.removeFirst();
    current_ = places_.size() - 1;
}

void PlaceHistory::chooseVerse(const QString& verse)
{
    if (current_ >= 0)
        places_[current_].verse = verse;
}

std::optional<StudyPlace> PlaceHistory::back()
{
    if (!canGoBack())
        return std::nullopt;
    return places_[--current_];
}

std::optional<StudyPlace> PlaceHistory::forward()
{
    if (!canGoForward())
        return std::nullopt;
    return places_[++current_];
}
