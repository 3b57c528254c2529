/*
 * Hands out generation-stamped slots for live objects and takes them back through a free list,
 * reusing the last freed slot first.
 */
#include "platform/scene/ObjectTable.h"

namespace ember {

Object::~Object() = default;

ObjectId ObjectTable::Add(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = object;
    object->id_ = {index, s.generation};
    ++live_;
    return object->id_;
}

void ObjectTable::Remove(Object* object) {
    ObjectId id = object->id_;
    if (Find(id) != object) return;
    Slot& s = slots_[id.index];
    s.object = nullptr;
    // Generation 0 means none, so a counter that wraps restarts at 1.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --live_;
}

}  // namespace ember
