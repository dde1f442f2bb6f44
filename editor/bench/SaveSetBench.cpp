// Benchmark cases of saving a command's files all or none: the whole project as one set (its journal, the old copies and the placing), what a set adds over files saved one by one, and a start's recovery when nothing was cut short.
#include <windows.h>

#include <string>

#include "editor/bench/BenchProject.h"
#include "editor/bench/EditorBench.h"
#include "foundation/DataFile.h"
#include "model/Project.h"

namespace {

constexpr int SMALL_FILES = 16;

void WriteSmallFile(int nFile, const std::string& szBody)
{
    const std::string szName = "data\\bench_set_" + std::to_string(nFile) + ".dat";
    cDataFile file;
    if (CreateDataFile(file, szName.c_str())) {
        file.Write(szBody.data(), szBody.size());
        file.Close();
    }
}

void SaveSets(EDITOR_BENCH& bench)
{
    // In the project itself: with no journal, a start walks the folder for
    // temporary files a save left behind.
    bench.Measure("a start's recovery with no journal (the walk for leftovers)", 20, [] { RecoverDataFileSet(); });
    SCRATCH_PROJECT scratch;
    bench.Measure("the whole project saved as one set (SaveProject)", 10, [] { SaveProject(); });
    const std::string szBody(4096, 'x');
    bench.Measure("16 files of 4 KiB saved one by one", 10, [&] {
        for (int i = 0; i < SMALL_FILES; ++i)
            WriteSmallFile(i, szBody);
    });
    bench.Measure("the same 16 files saved as one set", 10, [&] {
        cDataFileSet files;
        for (int i = 0; i < SMALL_FILES; ++i)
            WriteSmallFile(i, szBody);
        files.Commit();
    });
}

const EDITOR_BENCH_CASE s_SaveSets("save sets", &SaveSets);

}  // namespace
