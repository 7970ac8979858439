#pragma once
// Whether a directory is an installation at all: one that holds dir.ini and a data folder. The
// command line refuses any other directory, and the log writer never makes a logs folder in
// one, so that a mistyped --dir (or the root directory) is never filled with files of ours.

#include <string>

#include "platform/filesystem.h"
#include "platform/installdir.h"

namespace dw {

bool isInstallation(FileSystem& files, const InstallDir& dir);

// The message for a directory that is no installation (Windows-1252).
std::string notAnInstallationText(const InstallDir& dir);

}  // namespace dw
