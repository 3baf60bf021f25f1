#pragma once

// Registers the types that the client's queued connections carry across
// layers (the bus's enumerations, object lists). Safe to call repeatedly; the
// deferred update threads register their own record types beside it.
namespace ClientMetaTypes {
void Register();
}
