#pragma once

// Registers the types that the client's queued connections carry (the
// deferred update threads, the bus's enumerations). Safe to call repeatedly.
namespace ClientMetaTypes {
void Register();
}
