#pragma once
// Opening files: by type (SelectionFichier), one trace file into a graph window
// (OuvertureFichier) and the recent-file list of the File tab (MemoFichier).
#include <filesystem>

namespace vk::files {

// Sends the path to the opener of its type (chosen from the file name) with userFlag 1 and notes
// the type in idxEx. An unsupported type shows message 3 and returns -1; otherwise 0.
int SelectionFichier(const std::filesystem::path& path);

// Opens one trace file into the active graph window, or a new one when there is none, it is full
// or it holds a result of another kind. userFlag 1: the user chose the file (message 18 when it is
// missing, recent-file list); 0: a file of the program's own (message 22 when missing). Failures
// are shown here; a file that cannot be decoded leaves no slot, plot or backing file behind.
void OuvertureFichier(const std::filesystem::path& path, int userFlag);

// Puts the path at the top of the recent-file list and refills the File tab's ring with it.
void MemoFichier(const std::filesystem::path& path);

} // namespace vk::files
