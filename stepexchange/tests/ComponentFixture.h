#pragma once

// Designs with components, package libraries and STEP model folders for the
// tests of the component pass.

#include "ModelFixture.h"

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/wistram/CTypedDocument.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <gp_Trsf.hxx>

#include <filesystem>
#include <string>
#include <vector>

// A design builder that also places components: each on a footprint of its
// own name with no pads, its placement box given as an area of flag
// 0x100000 (board coordinates).
struct ComponentDesign : DesignBuilder {
    using Json = DesignBuilder::Json;
    static constexpr int kFootprintBoxFlag = 0x100000;

    ComponentDesign() {
        Board(Rect(0, 0, 100 * kMm, 60 * kMm));
        root["attributeNames"] = Json::array({"STEP Model", "STEP Offsets", "STEP Rotations"});
    }
    // Returns the component's entry for further keys.
    Json& Component(const std::string& name, const std::string& footprint, int x, int y, int rotation = 0,
                    bool mirrored = false) {
        bool known = false;
        for (const Json& f : root["footprints"])
            if (f["name"] == footprint) known = true;
        if (!known) root["footprints"].push_back({{"name", footprint}});
        root["components"].push_back({{"name", name},
                                       {"footprint", footprint},
                                       {"at", Json::array({x, y})},
                                       {"rotation", rotation},
                                       {"mirrored", mirrored}});
        return root["components"].back();
    }
    // The placement box of the component, w by h about (cx, cy).
    ComponentDesign& FootprintBox(const std::string& component, int cx, int cy, int w, int h) {
        root["areas"].push_back({{"outline", Rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)},
                                 {"flags", kFootprintBoxFlag},
                                 {"component", component}});
        return *this;
    }
    static void Attribute(Json& component, const std::string& name, const std::string& value) {
        component["attributes"][name] = value;
    }
};

// Every test starts without model folders and package libraries.
class ComponentFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ClearSections();
        if (!CTypedDocTemplate::Find(RUNTIME_CLASS(CPackageLibrary)))
            CTypedDocTemplate::Add(RUNTIME_CLASS(CPackageLibrary), "\n\n\nPackage Libraries (*.pkl)\n.pkl");
    }
    void TearDown() override {
        ClearSections();
        ModelFixture::TearDown();
    }
    static void ClearSections() {
        CAppRegistry("Libraries\\STEPModels").DeleteKey();
        CAppRegistry("Libraries\\Directories").DeleteKey();
        CAppRegistry("DisabledFiles").DeleteKey();
    }
    static void StoreFolders(const char* section, const std::vector<std::string>& folders) {
        CAppRegistry registry(section);
        registry.DeleteKey();
        for (std::size_t i = 0; i < folders.size(); ++i)
            registry.SetValue(CString::Formatted("Dir%d", static_cast<int>(i)), CString(folders[i].c_str()));
        registry.SetValue("Count", static_cast<int>(folders.size()));
    }
    std::string Folder(const std::string& relative) const {
        const std::string path = m_folder / relative;
        std::filesystem::create_directories(path);
        return path;
    }
    void ModelFolders(const std::vector<std::string>& relatives) {
        std::vector<std::string> folders;
        for (const std::string& r : relatives) folders.push_back(Folder(r));
        StoreFolders("Libraries\\STEPModels", folders);
    }
    // A package library file in its own folder, listed in the settings.
    void PackageLibrary(const std::string& text) {
        const std::string folder = Folder("packages");
        ScratchFolder::WriteFile(folder + "/parts.pkl", text);
        StoreFolders("Libraries\\Directories", {folder});
    }
    // A block w by d by h mm with a corner at the model origin, written
    // with the kernel.
    static void WriteBlockModel(const std::string& path, double w, double d, double h) {
        WriteModel(path, BRepPrimAPI_MakeBox(w, d, h).Shape());
    }
    static void WriteModel(const std::string& path, const TopoDS_Shape& shape) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        STEPControl_Writer writer;
        ASSERT_EQ(writer.Transfer(shape, STEPControl_AsIs), IFSelect_RetDone);
        ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
    }

    // The component label the run placed for the named component (its
    // assembly carries the name); null label when there is none.
    static TDF_Label PlacedLabel(const CGenerateOCC& generator, const std::string& name) {
        const TDF_LabelSequence& labels = generator.Labels();
        for (Standard_Integer i = 1; i <= labels.Length(); ++i) {
            Handle(TDataStd_Name) attribute;
            if (labels.Value(i).Father().FindAttribute(TDataStd_Name::GetID(), attribute) &&
                TCollection_AsciiString(attribute->Get()).ToCString() == name)
                return labels.Value(i);
        }
        return TDF_Label();
    }
    // The box (mm) of the placed body of the named component.
    static SolidFacts PlacedFacts(const CGenerateOCC& generator, const std::string& name) {
        const TDF_Label label = PlacedLabel(generator, name);
        EXPECT_FALSE(label.IsNull()) << name;
        if (label.IsNull()) return SolidFacts();
        return FactsOf(XCAFDoc_ShapeTool::GetShape(label));
    }
    // The location with which the written file places the named
    // component's body (its assembly's only component); false when the
    // file has no such assembly.
    static bool WrittenPlacement(const std::string& path, const std::string& name, gp_Trsf& placement) {
        Handle(TDocStd_Document) document;
        XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
        STEPCAFControl_Reader reader;
        reader.SetNameMode(Standard_True);
        if (!reader.Perform(path.c_str(), document)) return false;
        Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        TDF_LabelSequence roots;
        tool->GetFreeShapes(roots);
        bool found = false;
        for (Standard_Integer i = 1; i <= roots.Length() && !found; ++i) {
            Handle(TDataStd_Name) attribute;
            if (!roots.Value(i).FindAttribute(TDataStd_Name::GetID(), attribute) ||
                TCollection_AsciiString(attribute->Get()).ToCString() != name)
                continue;
            TDF_LabelSequence components;
            XCAFDoc_ShapeTool::GetComponents(roots.Value(i), components, Standard_False);
            if (components.Length() != 1) continue;
            placement = XCAFDoc_ShapeTool::GetLocation(components.Value(1)).Transformation();
            found = true;
        }
        XCAFApp_Application::GetApplication()->Close(document);
        return found;
    }
    static void ExpectSameTransform(const gp_Trsf& a, const gp_Trsf& b) {
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 4; ++column)
                EXPECT_NEAR(a.Value(row, column), b.Value(row, column), 1e-9) << row << "," << column;
    }
    static void ExpectBox(const SolidFacts& f, double x0, double y0, double z0, double x1, double y1, double z1) {
        const double expected[6] = {x0, y0, z0, x1, y1, z1};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.box[i], expected[i], 1e-6) << "box value " << i;
    }
};
