#pragma once
// The library's own messages, shown by the program by number (TV_GetMessageText). Account
// checks return these numbers; the numbers the program names itself are in tvuser_api.h.

namespace tv::tvuser {

// The text of message `number`, nullptr when the table has none.
const char* messageText(int number);

}  // namespace tv::tvuser
