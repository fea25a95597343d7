#pragma once
// The Firebird client answers SIGINT and SIGTERM by dropping every connection of the process and
// leaving it running. The program ends itself on those signals, closing its connection on the
// way; the client must leave the connections alone meanwhile.
namespace fb {

// Registers a shutdown confirmation with the client that refuses a shutdown caused by a signal.
// Call once, before the first attach. False when the client refused the registration.
bool KeepConnectionsOnSignals();

} // namespace fb
