/*
 * Sorts errno values into the conditions that error recovery distinguishes, and builds the
 * matching IoError with its text.
 */
#include "platform/IoError.h"

#include <cerrno>
#include <cstring>

namespace markat::platform {

IoCondition classifyFileErrno(int errnum) {
  switch (errnum) {
    case EROFS:
      return IoCondition::WriteProtected;
    case EACCES:
    case EPERM:
      return IoCondition::NoPermission;
    case ENOMEDIUM:
    case EIO:
    case ENODEV:
    case ENXIO:
      return IoCondition::NotReady;
    case ENOSPC:
    case EDQUOT:
      return IoCondition::DiskFull;
    default:
      return IoCondition::Other;
  }
}

IoError fileError(int errnum, const std::string& operation, const std::string& name) {
  // Copied at once, as a later strerror call may overwrite its buffer.
  const std::string reason = std::strerror(errnum);
  // ENOSPC with "write" and "a.dat" gives DiskFull and a message starting "write a.dat: ".
  return IoError(classifyFileErrno(errnum), name, reason, operation + " " + name + ": " + reason);
}

}  // namespace markat::platform
