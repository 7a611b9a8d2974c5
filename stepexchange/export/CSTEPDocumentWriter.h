#pragma once

#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>

// The kernel's document writer with the colours of the labels written a
// chunk of labels at a time. The kernel's own colour pass looks up each of
// its labels from the front of its list, so its time grows with the square
// of the label count, and a board whose copper items are labels of their
// own has tens of thousands of them; in chunks the time grows linearly. The
// file holds the same shapes, names and colours (each chunk writes its own
// colour entities).
class CSTEPDocumentWriter : public STEPCAFControl_Writer {
public:
    static constexpr int kColourChunk = 256;

    explicit CSTEPDocumentWriter(int colourChunk = kColourChunk);

    // Transfers every free shape of the document as it stands
    // (STEPControl_AsIs), with the names and, in colour mode, the colours;
    // false when the kernel transferred nothing.
    bool TransferDocument(const Handle(TDocStd_Document)& document);

private:
    int m_colourChunk;
};
