/*
 * Lists the material fields that reflection exposes, under their scene names.
 */
#include "platform/render/Material.h"

namespace ember {

EMBER_DEFINE_TYPE(Material)
void Material::Reflect(Reflector<Material>& r) {
    r.Field("name", &Material::name).Field("colour", &Material::colour);
}

}  // namespace ember
