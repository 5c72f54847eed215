#pragma once
// Where the templates come from: the label makers' database that Debian's glabels-data
// installs, the user's own templates, and files named on the command line.
#include <string>
#include <vector>

#include "model/labels/LabelTemplate.h"

namespace markat::labels {

inline constexpr const char* InstalledTemplateDirectory = "/usr/share/libglabels-3.0/templates";
inline constexpr const char* TemplatePackage = "glabels-data";

struct TemplateSources {
  std::string installedDirectory = InstalledTemplateDirectory;  // *-templates.xml and paper-sizes.xml
  std::string userDirectory;                                    // *.template; empty: none
  std::vector<std::string> files;                               // each may hold several templates
};

// ~/.config/libglabels/templates, after $XDG_CONFIG_HOME where it is set; empty without a home.
std::string userTemplateDirectory();

struct TemplateLoading {
  bool installedFound = false;  // the installed directory's paper sizes were there
  std::string firstOfFiles;     // "BRAND PART" of the first template of the named files
  TemplateDatabase database;
};

// Reads every source: the named files first, then the user's, then the installed ones (the
// first template of a brand and part wins). A file that cannot be read is a problem of the
// database, not a failure.
TemplateLoading loadTemplates(const TemplateSources& sources);

}  // namespace markat::labels
