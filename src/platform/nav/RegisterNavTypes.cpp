/*
 * Asks NavMeshAgent for its static type, so the scene loader knows it.
 */
#include "platform/nav/RegisterNavTypes.h"

#include "platform/nav/NavMeshAgent.h"

namespace ember {

void RegisterNavTypes() {
    NavMeshAgent::StaticType();
}

}  // namespace ember
