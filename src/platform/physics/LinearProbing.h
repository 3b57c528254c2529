#pragma once
#include <cstddef>

namespace ember {

// Removal from an open-addressed table with linear probing over a power-of-two number of slots:
// empties the slot `gap` and moves back the entries after it that would no longer be found past
// the gap. `taken(i)` tells whether slot i holds an entry, `home(i)` the slot its key hashes to,
// `clear(i)` empties it. Moving an entry back goes through `move(to, from)`.
template <class Taken, class Home, class Move, class Clear>
void CloseGap(std::size_t slotCount, std::size_t gap, Taken taken, Home home, Move move, Clear clear) {
    const std::size_t mask = slotCount - 1;
    for (std::size_t j = (gap + 1) & mask; taken(j); j = (j + 1) & mask) {
        const std::size_t h = home(j);
        // The entry at j stays unless the gap lies on its way from home to j.
        const bool gapOnTheWay = gap <= j ? (h <= gap || h > j) : (h <= gap && h > j);
        if (gapOnTheWay) {
            move(gap, j);
            gap = j;
        }
    }
    clear(gap);
}

}  // namespace ember
