#pragma once

namespace holta::link {

// What is known about the device behind a receiver: nothing yet (no answer
// since the page was attached or switched), or its last answer.
enum class ReceiverLink { Unknown, Up, Down };

} // namespace holta::link
