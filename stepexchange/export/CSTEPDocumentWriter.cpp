#include "stepexchange/export/CSTEPDocumentWriter.h"

#include <TDF_LabelMap.hxx>
#include <TDF_LabelSequence.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>

CSTEPDocumentWriter::CSTEPDocumentWriter(int colourChunk) : m_colourChunk(std::max(colourChunk, 1)) {}

bool CSTEPDocumentWriter::TransferDocument(const Handle(TDocStd_Document)& document) {
    const bool colours = GetColorMode();
    SetColorMode(Standard_False);
    const bool transferred = Transfer(document, STEPControl_AsIs);
    SetColorMode(colours);
    if (!transferred || !colours) return transferred;

    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
    // The labels in the order the transfer took them: the shapes a free
    // shape refers to, then the free shape itself, each once.
    TDF_LabelMap seen;
    TDF_LabelSequence chunk;
    const auto add = [&](const TDF_Label& label) {
        if (!seen.Add(label)) return;
        chunk.Append(label);
        if (chunk.Length() < m_colourChunk) return;
        WriteColors(ChangeWriter().WS(), chunk);
        chunk.Clear();
    };
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next()) {
        TDF_LabelSequence components;
        TDF_Label referred;
        if (XCAFDoc_ShapeTool::IsReference(root.Value())) {
            components.Append(root.Value());
            if (XCAFDoc_ShapeTool::GetReferredShape(root.Value(), referred) && XCAFDoc_ShapeTool::IsAssembly(referred))
                XCAFDoc_ShapeTool::GetComponents(referred, components, Standard_True);
        } else if (XCAFDoc_ShapeTool::IsAssembly(root.Value())) {
            XCAFDoc_ShapeTool::GetComponents(root.Value(), components, Standard_True);
        }
        for (TDF_LabelSequence::Iterator component(components); component.More(); component.Next())
            if (XCAFDoc_ShapeTool::GetReferredShape(component.Value(), referred)) add(referred);
        add(root.Value());
    }
    if (!chunk.IsEmpty()) WriteColors(ChangeWriter().WS(), chunk);
    // The colours' presentations go into the model at the end of a transfer;
    // one of a label already written adds nothing else.
    return Transfer(roots.First(), STEPControl_AsIs);
}
