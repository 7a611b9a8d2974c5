#pragma once

#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>

// The kernel's document writer with the colours of the labels written a
// chunk of labels at a time, and put into the file in a fixed order.
//
// The kernel's own colour pass looks up each of its labels from the front
// of its list, so its time grows with the square of the label count, and a
// board whose copper items are labels of their own has tens of thousands of
// them; in chunks the time grows linearly. The pass keeps each label's
// colour presentation in a map hashed by shape and would add them to the
// file at its next transfer in that map's order, which follows the shapes'
// addresses and so changes from run to run (and the extra transfer builds
// the model's reference graph twice more). Here they are added once, ordered
// by the first item each one colours: the same document gives the same file.
// Free shapes whose faces all lie in planes (the layer items) are written
// without their edges' plane curves.
class CSTEPDocumentWriter : public STEPCAFControl_Writer {
public:
    static constexpr int kColourChunk = 256;

    explicit CSTEPDocumentWriter(int colourChunk = kColourChunk);

    // Transfers every free shape of the document as it stands
    // (STEPControl_AsIs), with the names and, in colour mode, the colours;
    // false when the kernel transferred nothing.
    bool TransferDocument(const Handle(TDocStd_Document)& document);

private:
    // Shapes with faces, every one of them in a plane: written without the
    // edges' curves in the faces' planes (the other free shapes first).
    static bool IsFlat(const TopoDS_Shape& shape);
    // Adds the colour presentations the colour pass made to the model, in
    // the order of the items they colour.
    void AddColourPresentations();

    int m_colourChunk;
};
