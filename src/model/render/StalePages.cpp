/*
 * Decides by content, not by name, which leftover PNG pages may go. Each candidate's first bytes
 * are read and its chunks walked for the mark of this output path; a match is unlinked, and
 * anything else is returned to the caller as kept.
 */
#include "model/render/StalePages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "model/render/PagePaths.h"
#include "model/text/PrintableText.h"

namespace markat::render {
namespace {

// The mark sits before the image data, near the start of the file.
constexpr std::size_t kHeaderBytes = 64 * 1024;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// A symbolic link fails to open under O_NOFOLLOW and, like an unreadable file, gives an empty
// string, which carriesPageMark takes as unmarked.
std::string headerOf(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes(kHeaderBytes, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

// The cast keeps bytes from 0x80 up from sign-extending into the higher ones. The caller ensures
// at + 4 is within bytes.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// lstat, so a dangling link still counts as a file at that name.
bool exists(const std::string& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0;
}

}  // namespace

bool carriesPageMark(const std::string& file, const std::string& outputPath) {
  const std::string bytes = headerOf(file);
  if (bytes.compare(0, 8, kPngSignature, 8) != 0) return false;
  // A tEXt chunk's data is the keyword, a zero byte, then the text.
  const std::string wanted = std::string(PageMarkKeyword) + '\0' + pageMarkOf(outputPath);
  // Chunks: a length, a type, the data, a check sum; text chunks come before the image.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = bigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IDAT" || length > bytes.size()) return false;
    if (type == "tEXt" && length == wanted.size() && at + 8 + length <= bytes.size() &&
        bytes.compare(at + 8, length, wanted) == 0)
      return true;
    // 12 is the length, type and check sum, 4 bytes each: from 8, a 13-byte IHDR leads to 33.
    at += 12 + static_cast<std::size_t>(length);
  }
  return false;
}

std::vector<std::string> removeStalePages(const std::string& path, int pageCount) {
  std::vector<std::string> kept;
  auto removeIfMarked = [&](const std::string& file) {
    if (carriesPageMark(file, path))
      ::unlink(file.c_str());
    else
      kept.push_back(file);
  };
  if (pageCount > 1 && exists(path)) removeIfMarked(path);
  // The numbered pages after the last one written, for as long as there are any.
  for (int p = pageCount > 1 ? pageCount : 0;; ++p) {
    // p + 2 keeps the count above one, so even p = 0 gets a numbered name.
    const std::string file = pngPagePath(path, p, p + 2);
    if (!exists(file)) break;
    removeIfMarked(file);
  }
  return kept;
}

std::string leftFileNotice(const std::string& file, const std::string& output) {
  return "left " + app::printableText(file) + " as it is: it is not a page MARKAT wrote for " + app::printableText(output);
}

}  // namespace markat::render
