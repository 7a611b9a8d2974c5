/*
 * Drives a model run from the design to a coloured XCAF document. OnProcess first lets a
 * single-model run take over; otherwise it settles the options, prepares the document and its
 * tools, and then builds components, boards and layer items in that order. The passes share the
 * current colour, the label tools and the blind-span slot through members, so these must be set
 * before a pass starts. A preview run ends by displaying what was added.
 */
#include "stepexchange/model/CGenerateOCC.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/occ/OCAFApp.h"
#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/IncrementString.h"

#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <memory>

CGenerateOCC::CGenerateOCC(CDesign* design) : CProgressDialog(nullptr, 2) {
    RegisterTovebrandStrings();
    // Reset clears m_design, so the design has to be stored after it.
    Reset();
    m_design = design;
}

CGenerateOCC::~CGenerateOCC() {
    // A slot of -1 means that none was taken.
    if (m_blindSpanSlot != -1) CWorkspace::Free(m_blindSpanSlot);
}

void CGenerateOCC::Reset() {
    m_design = nullptr;
    m_fixedOptions = false;
    m_quiet = false;
    m_options.outputPads = m_options.outputVias = m_options.outputDrillHoles = m_options.outputTracks = false;
    m_options.outputCopper = m_options.outputDocShapes = m_options.outputText = false;
    m_fuseMode = false;
    m_ignoreSTEPTransformations = false;
    m_generatedPackageName = "GeneratedPackage1";
    m_textName = "text1";
    m_originX = m_originY = 0;
    m_blindSpanSlot = -1;
    m_currentColour = m_colours.GetColourValue(CPreviewColours::kBoard);
}

void CGenerateOCC::ReadOptions() {
    CAppRegistry registry("STEP");
    registry.GetValue("BoardThickness", m_options.boardThickness);
    registry.GetValue("OutputMountingDrillHoles", m_options.outputMountingDrillHoles);
    registry.GetValue("OutputPads", m_options.outputPads);
    registry.GetValue("OutputVias", m_options.outputVias);
    registry.GetValue("OutputDrillHoles", m_options.outputDrillHoles);
    registry.GetValue("OutputTracks", m_options.outputTracks);
    registry.GetValue("OutputCopper", m_options.outputCopper);
    registry.GetValue("OutputDocShapes", m_options.outputDocShapes);
    registry.GetValue("OutputText", m_options.outputText);
    registry.GetValue("NoComponents", m_options.noComponents);
    registry.GetValue("SolidWorks", m_options.solidWorks);
    if (m_options.boardThickness == 0) m_options.boardThickness = GenerateOptions::kDefaultThickness;
}

double CGenerateOCC::ToModelUnits(double value) const {
    // Database units are 100000 to the millimetre; the model is in
    // millimetres.
    return value / 100000.0;
}

void CGenerateOCC::OnProcess() {
    m_ignoreSTEPTransformations = false;
    if (RunSingleModel()) return;
    if (!m_design) return;
    CPcbItems& items = m_design->PcbItems();
    m_stack = &items.Stack();
    m_ignoreSTEPTransformations = m_stack->IgnoreSTEPTransformations();
    m_originX = m_design->GetCoordinateOriginPosition().x;
    m_originY = m_design->GetCoordinateOriginPosition().y;
    // Fixed options replace just these four values; the others keep what Reset or the caller gave
    // them.
    if (m_fixedOptions) {
        m_options.outputPads = true;
        m_options.outputDocShapes = true;
        m_options.noComponents = false;
        m_options.boardThickness = GenerateOptions::kDefaultThickness;
    } else {
        ReadOptions();
    }
    SetWindowText(IDS_GENERATING_DATA);
    // The preview builds into its own document, which keeps the labels of
    // earlier runs.
    if (!m_preview || m_document.IsNull()) m_document = NewXCAFDocument();
    // The tools belong to one document, so they are fetched again in each run in case the document
    // above is new.
    m_shapeTool = XCAFDoc_DocumentTool::ShapeTool(m_document->Main());
    m_colourTool = XCAFDoc_DocumentTool::ColorTool(m_document->Main());

    // The package library and the blind-span slot are given back on every
    // way out, a stop and a kernel exception included.
    std::unique_ptr<CCompPackageLibrary> packages;
    // A quiet run has neither a package library nor blind spans; the component pass below then
    // works with a null library.
    if (!m_quiet) {
        packages = std::make_unique<CCompPackageLibrary>();
        packages->Load(m_design);
        CollectBlindSpanAreas();
    }
    // The blind-span areas must be collected before this count. Two boards and three areas give 2
    // + 6 + 3 = 11 steps.
    int steps = m_stack->CountBoards() + 6;
    if (m_blindSpanSlot != -1) {
        POSITION pos = nullptr;
        for (CDesignItem* item = CWorkspace::First(m_blindSpanSlot, pos); item;
             item = CWorkspace::Next(m_blindSpanSlot, pos))
            ++steps;
    }
    SetRange2(steps, 0);
    // Taken before anything is built, because a reused document still holds the shapes of earlier
    // runs and DisplayNewShapes needs to tell them apart.
    const std::vector<TDF_Label> shownBefore = m_preview ? FreeShapes() : std::vector<TDF_Label>();

    if (!m_options.noComponents) {
        SetMessage2(IDS_COMPONENT_PACKAGES);
        m_currentColour = m_colours.GetColourValue(CPreviewColours::kComponents);
        // The library is lent to the member for this pass alone. It is cleared on a throw too,
        // since packages is destroyed as the exception leaves and the member would dangle.
        m_packageLibrary = packages.get();
        try {
            GenerateComponents();
        } catch (...) {
            m_packageLibrary = nullptr;
            throw;
        }
        m_packageLibrary = nullptr;
    }
    StepIt2();

    SetMessage2(IDS_BOARD_AND_HOLES);
    m_currentColour = m_colours.GetColourValue(CPreviewColours::kBoard);
    GenerateBoards();

    SetMessage2(IDS_DESIGN_SHAPES);
    GenerateLayers();
    // The stop button is checked once more before the new shapes are displayed.
    CheckAbort();
    if (m_preview) DisplayNewShapes(shownBefore);
}

void CGenerateOCC::NameAndColourLabel(const TDF_Label& label, const CString& name, bool withColour) {
    // Standard_True makes the kernel read the name's bytes as UTF-8.
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.GetString(), Standard_True));
    if (!withColour) return;
    TDF_Label colourLabel;
    // An existing entry for the colour is reused, so repeated calls do not fill the document's
    // colour table with duplicates.
    if (!m_colourTool->FindColor(m_currentColour, colourLabel)) colourLabel = m_colourTool->AddColor(m_currentColour);
    // An assembly's direct components are usually references. The colour goes on the shape each
    // one refers to, so other instances of that shape take it as well; a component that refers to
    // nothing is coloured itself.
    if (XCAFDoc_ShapeTool::IsAssembly(label)) {
        TDF_LabelSequence components;
        XCAFDoc_ShapeTool::GetComponents(label, components, Standard_False);
        for (Standard_Integer i = 1; i <= components.Length(); ++i) {
            TDF_Label referred;
            const TDF_Label target =
                XCAFDoc_ShapeTool::GetReferredShape(components.Value(i), referred) ? referred : components.Value(i);
            m_colourTool->SetColor(target, colourLabel, XCAFDoc_ColorGen);
        }
    } else {
        m_colourTool->SetColor(label, colourLabel, XCAFDoc_ColorGen);
    }
}

CString CGenerateOCC::MakeUniqueLabelName(const CString& name, int index) {
    CString base = name;
    // The generated name advances only when it is used: an empty first name with index 3 gives
    // "GeneratedPackage1<>3". A given name is not checked against earlier ones, so its uniqueness
    // rests on the caller's index.
    if (base.IsEmpty()) {
        base = m_generatedPackageName;
        IncrementString(m_generatedPackageName);
    }
    return CString::Formatted("%s<>%d", base.GetString(), index);
}
