// What several cases of the editor's benchmark share: a scratch copy of the project to save into, and the large tables they time.
#pragma once

#include <string>

// The project copied into the temp folder (with bFiles, its files too;
// otherwise only its folders): the current folder for the time of a case,
// so that the project's own files are never written.
class SCRATCH_PROJECT
{
public:
    explicit SCRATCH_PROJECT(bool bFiles = false);
    ~SCRATCH_PROJECT();
    SCRATCH_PROJECT(const SCRATCH_PROJECT&) = delete;
    SCRATCH_PROJECT& operator=(const SCRATCH_PROJECT&) = delete;

    const std::string& Folder() const { return m_szDir; }

private:
    std::string m_szHome;
    std::string m_szDir;
};

// 1,000 skills in ten skill lists, and 501 classes, allies and enemies, named and sized as a project keeps them.
void MakeLargeTables();
// 999 pictures, backgrounds, sound effects and tunes after record 0, and 999 help entries of three texts.
void MakeLargeMediaTables();
