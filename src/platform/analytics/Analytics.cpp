/*
 * Hands out the two back ends from one process-wide record. An installed back end wins; otherwise
 * both accessors share a fallback sink that is built on first need, so the choice between file and
 * memory depends on the save store active at that moment.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/storage/PersistentStore.h"

namespace ember {

namespace {

struct Installed {
    std::shared_ptr<PublisherAnalytics> publisher;
    std::shared_ptr<DesignAnalytics> design;
    std::shared_ptr<AnalyticsEventSink> fallback;
};

Installed& State() {
    static Installed s;
    return s;
}

// The default serves both back ends, so their lines land in one file in call order.
AnalyticsEventSink& Fallback() {
    auto& s = State();
    if (!s.fallback) {
        // Asked once per fallback: a store activated later changes nothing until Reset.
        const PersistentStore& store = PersistentStore::Active();
        if (store.IsFile())
            s.fallback = std::make_shared<JsonLinesAnalytics>(JsonLinesAnalytics::PathBeside(store.Path()));
        else
            s.fallback = std::make_shared<AnalyticsRecorder>();
    }
    return *s.fallback;
}

}  // namespace

PublisherAnalytics& Analytics::Publisher() {
    auto& s = State();
    return s.publisher ? *s.publisher : Fallback();
}

DesignAnalytics& Analytics::Design() {
    auto& s = State();
    return s.design ? *s.design : Fallback();
}

void Analytics::Install(std::shared_ptr<PublisherAnalytics> publisher,
                        std::shared_ptr<DesignAnalytics> design) {
    auto& s = State();
    s.publisher = std::move(publisher);
    s.design = std::move(design);
}

void Analytics::Reset() {
    // Also drops the fallback, so a reference obtained earlier must not be used afterwards unless
    // someone else still owns that back end.
    State() = Installed{};
}

}  // namespace ember
