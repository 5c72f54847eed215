/*
 * Passes each call to retryOnFault with handler_, whatever its operation or name.
 */
#include "platform/FileSystem.h"

namespace markat::platform {

void RetryingFileSystem::around(FileOperation, const std::string&, InnerCall call) {
  retryOnFault(handler_, call);
}

}  // namespace markat::platform
