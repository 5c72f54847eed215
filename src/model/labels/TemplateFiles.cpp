#include "model/labels/TemplateFiles.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "model/labels/TemplateReader.h"
#include "model/labels/TemplateResolver.h"

namespace markat::labels {
namespace {

bool readWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = std::move(text).str();
  return !in.bad();
}

// The names in a directory that end in suffix, sorted so that every run reads them alike.
std::vector<std::string> filesEndingIn(const std::string& directory, std::string_view suffix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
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
  std::string bytes;
  if (!readWhole(path, bytes)) {
    problems.push_back(path + ": " + std::strerror(errno ? errno : ENOENT));
    return;
  }
  TemplateFileReading reading = readTemplateFile(bytes, path);
  for (LabelTemplate& t : reading.templates) templates.push_back(std::move(t));
  for (std::string& problem : reading.problems) problems.push_back(std::move(problem));
}

}  // namespace

std::string userTemplateDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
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
  if (!templates.empty()) loading.firstOfFiles = templates.front().brand + " " + templates.front().part;
  if (!sources.userDirectory.empty())
    for (const std::string& file : filesEndingIn(sources.userDirectory, ".template")) readInto(file, templates, problems);

  std::vector<Paper> papers;
  std::string paperBytes;
  const std::string paperFile = sources.installedDirectory + "/paper-sizes.xml";
  if (readWhole(paperFile, paperBytes)) {
    loading.installedFound = true;
    PaperSizesReading reading = readPaperSizes(paperBytes, paperFile);
    papers = std::move(reading.papers);
    for (std::string& problem : reading.problems) problems.push_back(std::move(problem));
    for (const std::string& file : filesEndingIn(sources.installedDirectory, "-templates.xml"))
      readInto(file, templates, problems);
  }
  loading.database = resolveTemplates(std::move(templates), papers, std::move(problems));
  return loading;
}

}  // namespace markat::labels
