#include "UIWebEngine.h"
#include "UIWebEngineLoader.h"

// The test program links the engine: the client's views take it from here
// instead of loading the library.
namespace {
const bool kLinked = (UIWebEngineLoader::UseLinkedEngine(&TvClientWebEngine), true);
} // namespace
