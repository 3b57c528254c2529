/*
 * Holds three replaceable functions through which code below the tutorial reaches it. Each sits in
 * a function-local static made on first use, so installing does not depend on the order in which
 * source files initialise their globals. Installing again replaces the earlier function.
 */
#include "core/TutorialProgress.h"

#include <utility>

namespace emberwood {

namespace {

TutorialProgress::ActiveStep& Active() {
    static TutorialProgress::ActiveStep active;
    return active;
}

TutorialProgress::CompleteStep& Complete() {
    static TutorialProgress::CompleteStep complete;
    return complete;
}

TutorialProgress::HandLookup& Hand() {
    static TutorialProgress::HandLookup hand;
    return hand;
}

}  // namespace

void TutorialProgress::Install(ActiveStep active, CompleteStep complete) {
    Active() = std::move(active);
    Complete() = std::move(complete);
}

std::optional<int> TutorialProgress::ActiveTutorialIndex() {
    // The first pair of brackets fetches the stored function, the second calls it; the test
    // matters because calling an empty std::function throws.
    return Active() ? Active()() : std::nullopt;
}

void TutorialProgress::OnCompleteTutorialStep(int index) {
    if (Complete()) Complete()(index);
}

void TutorialProgress::InstallHand(HandLookup hand) {
    Hand() = std::move(hand);
}

ember::GameObject* TutorialProgress::HandObject() {
    return Hand() ? Hand()() : nullptr;
}

}  // namespace emberwood
