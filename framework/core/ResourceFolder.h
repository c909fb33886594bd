#pragma once
#include <QString>

// The folder of everything the program carries beside its executable:
// interface pictures, texts, page scripts and the decoration library.
// Installed it is <prefix>/share/vignora beside <prefix>/bin; the build tree
// has the same shape, so the program and the tests run from it unchanged.
//
// The environment variable VIGNORA_RESOURCES, when set, names another folder
// (for running a copied binary, or a test against a prepared folder).
//
// Returns the absolute path without a trailing "/"; the folder may not exist.
QString ResourceFolderPath();
