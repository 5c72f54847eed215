#pragma once
// Saving a file so that no interruption, planted link or other user's file costs the user
// data: the new content goes to NAME.$$$ in the file's own directory, created exclusively
// and never through a link, and takes the file's place in one rename once it is whole.
// Every save of the program goes through here; faults are IoError naming the file.
#include <functional>
#include <string>
#include <string_view>

namespace markat::platform {

// The name a file's next content is written under before it takes the file's place.
std::string temporaryNameOf(const std::string& name);

// Creates directory/temporary for reading and writing; it must be new, and it is never
// reached through a link. A file left there by an earlier save that did not finish (a
// regular file of this user's) is removed first; anything else at the name (a link, a
// directory, another user's file) is left alone and the call throws, naming it and file,
// the file the temporary is for.
int createExclusive(const std::string& directory, const std::string& temporary, const std::string& file);

// Writes the new content into the temporary file's descriptor; throws IoError.
using ContentWriter = std::function<void(int fd)>;

// Replaces directory/name with what fill writes. A link is followed to its target, which
// is replaced beside itself. The new file keeps the old one's permission bits (and its
// owner and group where this user may set them); a new file's mode follows the umask. A
// file with more than one hard link is written in place once its new content is whole,
// so that every name keeps seeing it. With sync, the data and the rename are on disk
// before the call returns.
void replaceFile(const std::string& directory, const std::string& name, const ContentWriter& fill, bool sync = true);
void replaceFile(const std::string& directory, const std::string& name, std::string_view bytes, bool sync = true);

// Adds bytes at the end of the file so that even a kill leaves it as it was or with all
// of them: the old content and the bytes go to the temporary file, which replaces it. A
// file with more than one hard link is appended to in place, cut back on a fault.
void appendWhole(const std::string& directory, const std::string& name, std::string_view bytes);

// True when path names something written as a stream rather than replaced: a pipe, a
// terminal, a device, an open descriptor (/dev/stdout, /dev/fd/N, a process substitution).
bool isStreamOutput(const std::string& path);

// Writes bytes to what an output option names: a stream is written in place (a device is
// never replaced), anything else replaced as by replaceFile. name is how faults name it.
void writeOutput(const std::string& path, std::string_view bytes, bool sync = true);

// Writes all of bytes at the descriptor's offset; throws IoError naming the file.
void writeAllTo(int fd, std::string_view bytes, const std::string& name);

}  // namespace markat::platform
