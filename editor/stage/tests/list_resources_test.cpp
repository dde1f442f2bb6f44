// Checks the record lists' accelerator tables and popup menus in the built editor.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace list_resources_test {

namespace {

// Opens the editor executable that lies beside the test program and compares its accelerator
// tables and popup menus with the expected command ids. The fixture holds the module open for the
// length of one test, and its two readers turn a resource id into a plain vector. A resource that
// cannot be loaded comes back as an empty vector, so it shows up as a failed check.
std::string EditorExePath()
{
    char sz[MAX_PATH];
    GetModuleFileNameA(nullptr, sz, MAX_PATH);
    std::string s(sz);
    return s.substr(0, s.rfind('\\') + 1) + "Vantrel2.exe";
}

class ListResources : public testing::Test {
protected:
    void SetUp() override
    {
        // Loading as a data file gives access to the resources without running the editor's entry
        // point.
        m_hModule = LoadLibraryExA(EditorExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_hModule, nullptr) << "Vantrel2.exe is built beside the tests";
    }
    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, so the handle can be null
        // here.
        if (m_hModule)
            FreeLibrary(m_hModule);
    }

    std::vector<ACCEL> Accelerators(int nId)
    {
        HACCEL hAccel = LoadAcceleratorsA(m_hModule, MAKEINTRESOURCEA(nId));
        std::vector<ACCEL> v;
        if (!hAccel)
            return v;
        // A call with a null buffer only returns the number of entries; the second call copies
        // them.
        v.resize(CopyAcceleratorTableA(hAccel, nullptr, 0));
        CopyAcceleratorTableA(hAccel, v.data(), static_cast<int>(v.size()));
        DestroyAcceleratorTable(hAccel);
        return v;
    }

    // Command ids of the popup's items; 0 for a separator, -1 for a sub-menu.
    std::vector<int> PopupIds(int nId)
    {
        std::vector<int> v;
        HMENU hMenu = LoadMenuA(m_hModule, MAKEINTRESOURCEA(nId));
        if (!hMenu)
            return v;
        // The items sit in the first sub-menu of the menu resource. If there is none, the loop
        // condition ends at once and the result is empty.
        HMENU hPopup = GetSubMenu(hMenu, 0);
        for (int i = 0; hPopup && i < GetMenuItemCount(hPopup); i++)
            v.push_back(GetSubMenu(hPopup, i) ? -1 : static_cast<int>(GetMenuItemID(hPopup, i)));
        DestroyMenu(hMenu);
        return v;
    }

    HMODULE m_hModule = nullptr;
};

// Returns the command of the first entry with this key, or 0 if there is none. Only the Ctrl and
// virtual-key flags are compared, so an entry that also needs Shift or Alt would match too.
WORD CommandOf(const std::vector<ACCEL>& v, WORD wKey, BYTE fVirt)
{
    for (const ACCEL& a : v)
        if (a.key == wKey && (a.fVirt & (FCONTROL | FVIRTKEY)) == fVirt)
            return a.cmd;
    return 0;
}

TEST_F(ListResources, AcceleratorTablesCarryTheListCommands)
{
    // The rows come in pairs, such as 117 and 132, that share cut, copy, paste and undo but differ
    // in insert and delete.
    struct CASE { int nTable; WORD wCut, wCopy, wPaste, wInsert, wDelete, wUndo; };
    const CASE cases[] = {
        {117, 40030, 40031, 40032, 40069, 40034, 40063}, {132, 40030, 40031, 40032, 40082, 40083, 40063},
        {130, 40040, 40035, 40038, 40071, 40039, 40073}, {133, 40040, 40035, 40038, 40084, 40085, 40073},
        {131, 40101, 40093, 40098, 40094, 40099, 40103}, {134, 40101, 40093, 40098, 40104, 40100, 40103},
    };
    const BYTE fCtrl = FCONTROL | FVIRTKEY;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.nTable);
        std::vector<ACCEL> v = Accelerators(c.nTable);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(CommandOf(v, 'X', fCtrl), c.wCut);
        EXPECT_EQ(CommandOf(v, 'C', fCtrl), c.wCopy);
        EXPECT_EQ(CommandOf(v, 'V', fCtrl), c.wPaste);
        EXPECT_EQ(CommandOf(v, 'I', fCtrl), c.wInsert);
        EXPECT_EQ(CommandOf(v, VK_DELETE, FVIRTKEY), c.wDelete);
        EXPECT_EQ(CommandOf(v, 'Z', fCtrl), c.wUndo);
    }
    EXPECT_EQ(CommandOf(Accelerators(117), 'T', FCONTROL | FVIRTKEY), 40108);
    // The 0 means that table 130 has no Ctrl+T entry, unlike table 117.
    EXPECT_EQ(CommandOf(Accelerators(130), 'T', FCONTROL | FVIRTKEY), 0);
}

TEST_F(ListResources, PopupMenusListTheirCommandsInOrder)
{
    // Drops the separators, so the order of the commands is checked but not their grouping.
    // Sub-menus stay in as -1.
    auto Commands = [](std::vector<int> v) {
        std::vector<int> r;
        for (int n : v)
            if (n != 0)
                r.push_back(n);
        return r;
    };
    EXPECT_EQ(Commands(PopupIds(116)), (std::vector<int>{40027, 40024, 40025, 40070, 40029}));
    EXPECT_EQ(Commands(PopupIds(120)), (std::vector<int>{40027, 40024, 40025}));
    EXPECT_EQ(Commands(PopupIds(163)), (std::vector<int>{40059, 40027, 40024, 40025, 40028, 40029}));
    // Menu 165 must match 163, whose own contents were checked just above.
    EXPECT_EQ(Commands(PopupIds(165)), Commands(PopupIds(163)));
    EXPECT_EQ(Commands(PopupIds(169)), (std::vector<int>{40075, 40076, 40077, 40078, 40079}));
    EXPECT_EQ(Commands(PopupIds(170)), (std::vector<int>{40027, 40024, 40025, 40081}));
    EXPECT_EQ(Commands(PopupIds(171)), (std::vector<int>{40075, 40076, 40077, 40086}));
    EXPECT_EQ(Commands(PopupIds(174)), (std::vector<int>{40088, 40089, 40090, 40091, 40092}));
    EXPECT_EQ(Commands(PopupIds(177)), (std::vector<int>{40088, 40089, 40090, 40133}));
    // 176: the 169 commands, then two palette sub-menus and the sort command.
    EXPECT_EQ(Commands(PopupIds(176)), (std::vector<int>{40075, 40076, 40077, 40078, 40079, -1, -1, 40126}));
}

}  // namespace

}  // namespace list_resources_test
