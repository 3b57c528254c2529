/*
 * Keeps equal material lists behind one shared, constant vector, found through a table of weak
 * pointers. The constructors and modifiers here build a complete list and pass it to Share, so a
 * list held elsewhere is not altered.
 */
#include "platform/render/MaterialList.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace ember {

namespace {

// Covers the size and both fields that Material compares, so equal lists hash alike.
std::size_t HashOf(const MaterialList::Slots& slots) {
    std::size_t h = slots.size();
    for (const Material& m : slots) {
        const std::size_t colour = (std::size_t(m.colour.r) << 24) | (std::size_t(m.colour.g) << 16) |
                                   (std::size_t(m.colour.b) << 8) | std::size_t(m.colour.a);
        h = h * 1000003u ^ std::hash<std::string>{}(m.name);
        h = h * 1000003u ^ colour;
    }
    return h;
}

// Every list some renderer holds, by the hash of its slots; lists no renderer holds any more
// are forgotten whenever the table has doubled.
struct SharedLists {
    std::unordered_multimap<std::size_t, std::weak_ptr<const MaterialList::Slots>> byHash;
    std::size_t pruneAt = 64;
};

SharedLists& Lists() {
    static SharedLists lists;
    return lists;
}

}  // namespace

MaterialList::MaterialList() {
    // The static pointer keeps the white list alive, so later default constructions skip the
    // lookup.
    static const std::shared_ptr<const Slots> white = Share(Slots{Material{}});
    slots_ = white;
}

MaterialList::MaterialList(Slots slots) : slots_(Share(std::move(slots))) {}

void MaterialList::push_back(const Material& material) {
    Slots slots = *slots_;
    slots.push_back(material);
    slots_ = Share(std::move(slots));
}

void MaterialList::clear() {
    slots_ = Share(Slots{});
}

std::shared_ptr<const MaterialList::Slots> MaterialList::Share(Slots slots) {
    SharedLists& lists = Lists();
    const std::size_t hash = HashOf(slots);
    auto [first, last] = lists.byHash.equal_range(hash);
    // Different lists can share a hash, so the slots are compared too; lock() keeps the candidate
    // alive meanwhile.
    for (auto it = first; it != last; ++it)
        if (std::shared_ptr<const Slots> live = it->second.lock(); live && *live == slots) return live;
    auto made = std::make_shared<const Slots>(std::move(slots));
    lists.byHash.emplace(hash, made);
    if (lists.byHash.size() >= lists.pruneAt) {
        std::erase_if(lists.byHash, [](const auto& entry) { return entry.second.expired(); });
        // If 40 live lists remain, the next sweep waits for 144 entries.
        lists.pruneAt = 2 * lists.byHash.size() + 64;
    }
    return made;
}

}  // namespace ember
