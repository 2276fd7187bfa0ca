#pragma once

namespace rilo::store {
class SessionDatabase;
}

namespace rilo::importer {

// QWK messages name only the message they answer (ChainPrev). Gives each received message
// without a link of its own the link to its first answer: ChainNext = the number of the first
// message, in packet order, of the same area whose ChainPrev is this message's number. A link the
// packet already carries is kept. Run after the chain numbers have been corrected.
void linkFirstAnswers(store::SessionDatabase& db);

} // namespace rilo::importer
