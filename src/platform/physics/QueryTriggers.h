#pragma once

namespace ember {

// Whether an overlap test or ray sees trigger volumes. Ground tests want solid ground only, so
// the queries ignore triggers unless asked.
enum class QueryTriggers { Ignore, Collide };

}  // namespace ember
