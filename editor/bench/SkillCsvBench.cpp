// Benchmark cases of the skill CSV: export and import of a list of 1,000 skills.
#include <windows.h>

#include <string>

#include "editor/bench/EditorBench.h"
#include "editor/database/CsvTable.h"
#include "model/Skill.h"

namespace {

// A skill list of 1,000 skills whose texts need quoting, values inside every limit.
VECTOR_CLASS<cSkill> LargeSkillList()
{
    // One slot more than the skills, as slot 0 stays at its defaults.
    VECTOR_CLASS<cSkill> skills(1001);
    for (size_t i = 1; i < skills.size(); ++i) {
        skills[i].m_szName = "スキル" + std::to_string(i);
        skills[i].m_szText = "説明,\"引用\" " + std::to_string(i);
        skills[i].m_nPrice = static_cast<int32_t>(i);
        // Halves give the export fractions to write as well: skill 3 gets 1.5.
        skills[i].m_dSortNo = static_cast<double>(i) * 0.5;
    }
    return skills;
}

void SkillCsv(EDITOR_BENCH& bench)
{
    VECTOR_CLASS<cCsvColumn> columns;
    InitSkillCsvColumns(columns);
    const VECTOR_CLASS<cSkill> skills = LargeSkillList();
    const char* const szFile = "bench_skill_csv.csv";
    // Clears what an interrupted run may have left, so that the first export also makes a new
    // file. The name is relative, so the file lies in the current folder.
    DeleteFileA(szFile);
    bench.Measure("skill CSV export of 1,000 skills to a new file", 10, [&] {
        CSV_ROWS rows;
        ExportCsvTable(rows, skills, columns, "スキル01");
        WriteCsvFile(szFile, rows);
        DeleteFileA(szFile);
    });
    // The timed export deletes its file each time, so the import needs one written here, outside
    // its time.
    CSV_ROWS out;
    ExportCsvTable(out, skills, columns, "スキル01");
    WriteCsvFile(szFile, out);
    bench.Measure("skill CSV import of 1,000 skills from the file", 10, [&] {
        // Every run imports into a fresh copy, so none starts from an earlier result. The copying
        // is part of the measured time.
        VECTOR_CLASS<cSkill> work = skills;
        CSV_ROWS rows;
        ReadCsvFile(szFile, rows);
        ImportCsvTable(work, rows, columns, "スキル01");
    });
    DeleteFileA(szFile);
}

const EDITOR_BENCH_CASE s_SkillCsv("skill csv", &SkillCsv);

}  // namespace
