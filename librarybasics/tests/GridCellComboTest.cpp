/*
 * Checks the library combos used as grid cells. The first test fills a grid cell and a dialog
 * combo from the same library list and demands equal results; the second makes the STEP model cell
 * through the grid's registry and fills it from a folder. Folder settings must be stored before
 * the fill, as the lists are drawn from them.
 */
#include "ControlFixture.h"

#include "librarybasics/controls/CLibItemComboOG.h"
#include "librarybasics/controls/CSTEPModelLibItemComboOG.h"
#include "platform/grid/CGXControl.h"

#include <gtest/gtest.h>

namespace {

using FakeGridCombo = FakeLibraryCombo<CLibItemComboOG>;

class GridCellComboTest : public ControlFixture {};

TEST_F(GridCellComboTest, AGridCellListsLibrariesAsTheDialogComboDoes) {
    const std::string a = Touch("libs/a/ic.plb"), b = Touch("libs/b/ic2.plb");
    StoreFolders("Libraries\\Directories", {Path("libs/a"), Path("libs/b")});
    m_libraries.items[a] = {"U2", "U1"};
    m_libraries.items[b] = {"R1"};
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    ASSERT_EQ(list->GetCount(), 2);

    FakeCombo combo(m_libraries);
    FakeGridCombo cell(m_libraries);
    // The texts only pick the case: an empty one fills from both libraries, the other from library
    // a alone.
    for (const char* library : {"", "one"}) {
        SCOPED_TRACE(*library ? "one library" : "all libraries");
        const CString chosen = *library ? CString(a) : CString();
        // Both combos get identical arguments, so a difference in entries or counts comes from the
        // cell class itself.
        combo.Fill(list, chosen, -1);
        cell.Fill(list, chosen, -1);
        EXPECT_EQ(ComboEntryTexts(cell), ComboEntryTexts(combo));
        EXPECT_EQ(cell.NumOfItems(), combo.NumOfItems());
        EXPECT_EQ(cell.GetLibraryName(0).str(), combo.GetLibraryName(0).str());
    }
    cell.Reset();
    EXPECT_EQ(cell.GetCount(), 0) << "the grid's reset empties the cell";
    EXPECT_EQ(cell.GetOGid(), GX_IDS_CTRL_CBS_DROPDOWNLIST);
}

TEST_F(GridCellComboTest, TheStepModelCellIsRegisteredByItsIdAndListsEveryEnabledModel) {
    const std::string models = Folder("models");
    // Two of the four files must drop out: c.txt for its extension and d.stp because it is
    // disabled below. That leaves a.stp and b.step.
    for (const char* file : {"a.stp", "b.step", "c.txt", "d.stp"}) Touch(std::string("models/") + file);
    StoreFolders("Libraries\\STEPModels", {models});
    CLibraryInfo::EnableFile(CString(models + "/d.stp"), false);

    CGXControlRegistry grid;
    grid.RegisterControl(CSTEPModelLibItemComboOG::kGridId, RUNTIME_CLASS(CSTEPModelLibItemComboOG));
    // The plain number pins the value of kGridId, so a changed constant makes this test fail.
    std::unique_ptr<CGXControl> control = grid.CreateControl(18739);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetOGid(), 18739u);
    EXPECT_EQ(control->GetControlRuntimeClass(), RUNTIME_CLASS(CSTEPModelLibItemComboOG));
    control->Reset();
    // No library list is passed; the cell finds the models through the stored STEPModels folder.
    control->Fill(nullptr, "");
    ASSERT_NE(control->GetComboWindow(), nullptr);
    EXPECT_EQ(ComboEntryTexts(*control->GetComboWindow()), (std::vector<std::string>{"a.stp", "b.step"}));
    EXPECT_EQ(grid.CreateControl(1), nullptr) << "an id no grid registered";
}

} // namespace
