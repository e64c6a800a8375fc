#pragma once

namespace content::builder {

// Registers every component and settings type that content files name (the engine's, the
// board's and the level catalogue's) with the default registry, and the engine's asset
// loaders with Resources. Calling it again does nothing new.
void RegisterContentTypes();

}  // namespace content::builder
