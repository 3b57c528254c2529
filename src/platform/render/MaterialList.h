#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace ember {

// A renderer's material slots. Renderers that look alike (every hog's hide, every bun on the
// meat) hold one shared copy of an equal list, which never changes while it is shared: assigning
// a list, push_back and clear give the renderer the (shared) list it asks for instead.
class MaterialList {
  public:
    using Slots = std::vector<Material>;
    using Wrapped = Slots;  // what scene data reads and writes (see FieldTraits)

    MaterialList();             // one white material
    MaterialList(Slots slots);  // NOLINT(google-explicit-constructor): a list reads as its slots
    MaterialList(std::initializer_list<Material> slots) : MaterialList(Slots(slots)) {}

    operator const Slots&() const { return *slots_; }  // NOLINT(google-explicit-constructor)
    const Slots& Unwrap() const { return *slots_; }

    std::size_t size() const { return slots_->size(); }
    bool empty() const { return slots_->empty(); }
    const Material& operator[](std::size_t i) const { return (*slots_)[i]; }
    Slots::const_iterator begin() const { return slots_->begin(); }
    Slots::const_iterator end() const { return slots_->end(); }

    void push_back(const Material& material);
    void clear();

    bool operator==(const MaterialList& other) const {
        return slots_ == other.slots_ || *slots_ == *other.slots_;
    }

  private:
    // The one live list equal to `slots`, made now if there is none.
    static std::shared_ptr<const Slots> Share(Slots slots);

    std::shared_ptr<const Slots> slots_;
};

}  // namespace ember
