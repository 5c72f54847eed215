#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace markat::platform {
namespace {

// A fault of an open file says which file it was, so that the device-error report can
// name it to the user.
TEST(PosixFileSystem, FaultsOfAnOpenFileNameTheFile) {
  test::TempDir dir;
  PosixFileSystem files(dir.path());
  FileSystem::Handle handle = files.open("FRIENDS.LST");
  ::close(handle);  // the descriptor fails from here on, as a vanished disk would
  for (auto operation : {+[](FileSystem& f, FileSystem::Handle h) { char b = 0; f.readAt(h, 0, &b, 1); },
                         +[](FileSystem& f, FileSystem::Handle h) { f.writeAt(h, 0, "x", 1); },
                         +[](FileSystem& f, FileSystem::Handle h) { f.sync(h); },
                         +[](FileSystem& f, FileSystem::Handle h) { f.size(h); }}) {
    try {
      operation(files, handle);
      ADD_FAILURE() << "the operation on a closed descriptor succeeded";
    } catch (const IoError& error) {
      EXPECT_EQ(error.subject, "FRIENDS.LST") << error.what();
    }
  }
}

}  // namespace
}  // namespace markat::platform
