/*
 * Defines the layouts of three library dialogs as constant tables and registers each one during
 * static initialisation. A control row gives id, kind, caption and style, then position and size.
 * Rows with id -1 are labels and a group box that share that id and so cannot be told apart by it,
 * while 1 and 2 are the standard OK and Cancel ids.
 */
#include "librarybasics/controls/LibraryDialogTemplates.h"

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WindowMessages.h"

namespace {

using Kind = DialogItemKind;
// The has-strings bit, 0x200, matters: without it an owner-drawn combo keeps no item texts to
// search or read back.
constexpr DWORD kNameComboStyle = 0x212; // drop-down, owner-drawn fixed, with strings
constexpr DWORD kPartListStyle = 0x103;  // notify, sort, no integral height
// No sort bit, so rows keep the order in which they are added.
constexpr DWORD kAttributeListStyle = 0x100;

// Control ids are unique only within one dialog: 1112 is the library combo here and the pin count
// edit in Select Part. The combo's height of 120 exceeds the dialog's 46 because it covers the
// dropped-down list.
const DialogTemplate kChooseLibrary{
    IDD_CHOOSE_LIBRARY, "Choose Library", 318, 46, "MS Sans Serif", 8, false,
    {
        {IDC_LIBRARY, Kind::kComboBox, "", kNameComboStyle, 7, 7, 304, 120},
        {1, Kind::kDefaultButton, "OK", 0, 207, 26, 50, 14},
        {2, Kind::kButton, "Cancel", 0, 261, 26, 50, 14},
    }};

// Row order matters: an access key on a label, such as "&Library:", moves the focus to the control
// that follows it. Each spin button starts where its edit ends (112 + 40 = 152, 50 + 40 = 90), so
// move the two together.
const DialogTemplate kSelectPart{
    IDD_SELECT_PART, "Select Part", 301, 175, "MS Sans Serif", 8, true,
    {
        {IDC_BUDDY, Kind::kCheckBox, "Buddy Part", 0, 7, 7, 60, 10},
        {IDC_PINS_LABEL, Kind::kLabel, "No. Pins:", 0, 75, 8, 35, 8},
        {IDC_PIN_COUNT, Kind::kEdit, "", 0, 112, 6, 40, 12},
        {IDC_PIN_SPIN, Kind::kUpDown, "", 0, 152, 6, 10, 12},
        {-1, Kind::kLabel, "&Library:", 0, 7, 24, 40, 8},
        {IDC_PART_LIBRARY, Kind::kComboBox, "", kNameComboStyle, 50, 22, 188, 120},
        {-1, Kind::kLabel, "&Choose:", 0, 7, 40, 40, 8},
        {IDC_PART_LIST, Kind::kListBox, "", kPartListStyle, 50, 38, 188, 80},
        {-1, Kind::kLabel, "&Part:", 0, 7, 124, 40, 8},
        {IDC_PART_NAME, Kind::kEdit, "", 0, 50, 122, 188, 12},
        {-1, Kind::kLabel, "Description:", 0, 7, 140, 40, 8},
        {IDC_DESCRIPTION, Kind::kEdit, "", ES_READONLY, 50, 138, 188, 12},
        {IDC_QUANTITY_LABEL, Kind::kLabel, "&Quantity:", 0, 7, 156, 40, 8},
        {IDC_QUANTITY, Kind::kEdit, "", 0, 50, 154, 40, 12},
        {IDC_QUANTITY_SPIN, Kind::kUpDown, "Spin1", 0, 90, 154, 10, 12},
        {1, Kind::kDefaultButton, "OK", 0, 244, 7, 50, 14},
        {2, Kind::kButton, "Cancel", 0, 244, 24, 50, 14},
        {-1, Kind::kGroupBox, "", 0, 244, 45, 50, 20, true},
    }};

// The description has its own id here, since IDC_DESCRIPTION has the same value, 1119, as
// IDC_MINIMUM.
const DialogTemplate kEditAssocPart{
    IDD_EDIT_ASSOC_PART, "Edit Associated Part", 310, 129, "MS Sans Serif", 8, false,
    {
        {-1, Kind::kLabel, "&Part:", 0, 7, 9, 40, 8},
        {IDC_PART_NAME, Kind::kEdit, "", 0, 60, 7, 180, 12},
        {-1, Kind::kLabel, "&Quantity:", 0, 7, 25, 40, 8},
        {IDC_QUANTITY, Kind::kEdit, "", 0, 60, 23, 40, 12},
        {IDC_QUANTITY_SPIN, Kind::kUpDown, "Spin1", 0, 100, 23, 10, 12},
        {IDC_MINIMUM_LABEL, Kind::kLabel, "Minimum Quantity:", 0, 120, 25, 65, 8},
        {IDC_MINIMUM, Kind::kEdit, "", ES_READONLY, 190, 23, 40, 12},
        {-1, Kind::kLabel, "Description:", 0, 7, 41, 50, 8},
        {IDC_ASSOC_DESCRIPTION, Kind::kEdit, "", ES_READONLY, 60, 39, 180, 12},
        {IDC_ATTRIBUTES_LABEL, Kind::kLabel, "Attributes:", 0, 7, 57, 50, 8},
        {IDC_ATTRIBUTES, Kind::kListBox, "", kAttributeListStyle, 60, 55, 180, 67},
        {1, Kind::kDefaultButton, "OK", 0, 253, 7, 50, 14},
        {2, Kind::kButton, "Cancel", 0, 253, 24, 50, 14},
        {IDC_EXECUTE_HYPERLINK, Kind::kDefaultButton, "Execute Hyperlink", 0, 245, 55, 58, 14},
    }};

// These must come after the tables: such objects in one source file are initialised in the order
// of definition.
const DialogTemplateRegistration kChooseLibraryRegistration(kChooseLibrary);
const DialogTemplateRegistration kSelectPartRegistration(kSelectPart);
const DialogTemplateRegistration kEditAssocPartRegistration(kEditAssocPart);

} // namespace
