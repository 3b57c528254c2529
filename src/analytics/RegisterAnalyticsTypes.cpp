#include "analytics/RegisterAnalyticsTypes.h"

#include "analytics/ZarpoEventsManager.h"

namespace emberwood {

void RegisterAnalyticsTypes() {
    ZarpoEventsManager::StaticType();
}

}  // namespace emberwood
