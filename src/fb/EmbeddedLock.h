#pragma once
// Firebird's embedded engine keeps its lock files in /tmp/firebird, which the server package
// creates for its own user only. An ordinary user gets a private lock folder instead; call this
// before the client library starts the engine (the first attach).
namespace fb {
void ChooseEmbeddedLockFolder();
} // namespace fb
