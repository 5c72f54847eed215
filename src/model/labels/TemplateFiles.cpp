/*
 * Gathers the templates of all sources into one vector and hands it to resolveTemplates. The order
 * of reading is the order of precedence, since the resolver keeps the first template of a brand
 * and part. A template file that cannot be read adds a line to the problems, and loading goes on
 * with the next.
 */
#include "model/labels/TemplateFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "model/labels/TemplateReader.h"
#include "model/labels/TemplateResolver.h"

namespace markat::labels {
namespace {

// More than any file of templates holds (the makers' largest is under 100 KB): a device or
// a runaway file is not read on into the memory.
constexpr std::size_t kLargestFile = 16 << 20;

// The file's bytes, or why not.
bool readWhole(const std::string& path, std::string& bytes, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  struct stat status {};
  if (!in || ::stat(path.c_str(), &status) != 0) {
    problem = std::strerror(errno ? errno : ENOENT);
    return false;
  }
  // On Linux a directory can be opened for reading and fails only at the first read, so it is told
  // apart here.
  if (S_ISDIR(status.st_mode)) {
    problem = "it is a directory";
    return false;
  }
  char block[65536];
  // The last block is usually short: read fails, but gcount still counts its bytes, so they are
  // kept. The size is checked before each block, so at most one block goes past the limit.
  while (bytes.size() <= kLargestFile && in.read(block, sizeof block).gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kLargestFile) {
    problem = "it is larger than " + std::to_string(kLargestFile >> 20) + " MB, more than a file of templates holds";
    return false;
  }
  // Reaching the end sets failbit too, so only badbit counts as a read error.
  if (in.bad()) problem = std::strerror(errno ? errno : EIO);
  return !in.bad();
}

// The names in a directory that end in suffix, sorted so that every run reads them alike.
std::vector<std::string> filesEndingIn(const std::string& directory, std::string_view suffix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  // A directory that cannot be opened counts as one without files.
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() > suffix.size() && name.ends_with(suffix)) names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name = directory + "/" + name;
  return names;
}

void readInto(const std::string& path, std::vector<LabelTemplate>& templates, std::vector<std::string>& problems) {
  std::string bytes, problem;
  if (!readWhole(path, bytes, problem)) {
    problems.push_back(path + ": " + problem);
    return;
  }
  TemplateFileReading reading = readTemplateFile(bytes, path);
  for (LabelTemplate& t : reading.templates) templates.push_back(std::move(t));
  for (std::string& problem : reading.problems) problems.push_back(std::move(problem));
}

}  // namespace

std::string userTemplateDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over and HOME decides.
  if (config && *config == '/') return std::string(config) + "/libglabels/templates";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/libglabels/templates";
  return {};
}

TemplateLoading loadTemplates(const TemplateSources& sources) {
  TemplateLoading loading;
  std::vector<LabelTemplate> templates;
  std::vector<std::string> problems;
  for (const std::string& file : sources.files) readInto(file, templates, problems);
  // Taken before the user's directory is read, or a user's template could pass for one of the
  // named files'.
  if (!templates.empty()) loading.firstOfFiles = templates.front().brand + " " + templates.front().part;
  if (!sources.userDirectory.empty())
    for (const std::string& file : filesEndingIn(sources.userDirectory, ".template")) readInto(file, templates, problems);

  std::vector<Paper> papers;
  std::string paperBytes, paperProblem;
  const std::string paperFile = sources.installedDirectory + "/paper-sizes.xml";
  // Without the paper sizes no installed template is read, and papers stays empty: a user's
  // template that names "A4" then resolves as unusable, while one on Other paper keeps its own
  // size.
  if (readWhole(paperFile, paperBytes, paperProblem)) {
    loading.installedFound = true;
    PaperSizesReading reading = readPaperSizes(paperBytes, paperFile);
    papers = std::move(reading.papers);
    for (std::string& problem : reading.problems) problems.push_back(std::move(problem));
    for (const std::string& file : filesEndingIn(sources.installedDirectory, "-templates.xml"))
      readInto(file, templates, problems);
  }
  // Resolved once, after every source, so that an equiv= copy can find its original in another
  // file.
  loading.database = resolveTemplates(std::move(templates), papers, std::move(problems));
  return loading;
}

}  // namespace markat::labels
