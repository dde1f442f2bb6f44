// Choosing files with the common open and save dialogs, showing a file in the file manager, and the wait cursor.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "foundation/Containers.h"

// Lets the user choose a file to open. The buffer is cleared first; a
// relative initial folder is taken from the current (project) folder, which
// the dialog never changes. With a path vector every chosen file is appended
// to it as a full path (the vector is not emptied). True when chosen.
bool ChooseOpenFile(HWND hOwner, char* lpBuffer, int nBufferSize, const char* szInitialDir, const char* szTitle,
                    const char* szFilter, const char* szDefExt, int bMultiSelect,
                    VECTOR_CLASS<std::string>* lpPaths);

// Lets the user choose a file name to save under (MAX_PATH buffer, cleared
// first unless bKeep). True when a name was chosen.
bool ChooseSaveFile(HWND hOwner, char* lpBuffer, const char* szInitialDir, const char* szTitle, const char* szFilter,
                    const char* szDefExt, int bKeep);

// Appends the files of an open dialog's result buffer: a folder followed by
// names (several files) or one full path. Never reads past nBufferSize.
void AppendChosenFiles(const char* lpBuffer, size_t nBufferSize, VECTOR_CLASS<std::string>& vPaths);

// The file manager's parameters that open it at the file's folder with the
// file selected: "/select," and the file's full path (a relative one taken
// against the current folder) in double quotes. Empty when the path is too
// long or cannot be made full.
std::string ExplorerSelectParameters(const char* szPath);

// Opens the file manager on the file's folder with the file selected.
BOOL ShowInExplorer(const char* szPath, HWND hOwner);

void SetWaitCursor();
void SetArrowCursor();

// Test seam: a hook procedure given to every file dialog (null: none).
// Returns the previous one.
LPOFNHOOKPROC SetFileDialogHook(LPOFNHOOKPROC pfnHook);
