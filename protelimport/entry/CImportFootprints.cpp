/*
 * Imports a binary footprint library by turning it into record text and handing that to the PCB
 * text reader. IsMyFile opens the library and keeps it open; ReadImport converts it, writes the
 * text to a temporary file and has ImportConverted read that into the design. Messages of the
 * inner reader pass through a listener that puts the library's name in them. Close lets go of the
 * library.
 */
#include "protelimport/entry/CImportFootprints.h"

#include "protelimport/entry/CReaderTable.h"
#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/wistram/CTypedDocument.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CImportFootprints, CImport)

namespace {

const ReaderRegistration kCImportFootprintsRegistration(2, [](bool) -> CImport* { return new CImportFootprints(); });

// Gives the start of a record's line; the record's own text follows it directly. A type without a
// case, such as 3, still gets a line, marked Unknown.
const char* RecordName(int type) {
    switch (type) {
    case 0: return "|RECORD=Board";
    case 1: return "|RECORD=Arc";
    case 2: return "|RECORD=Pad";
    case 4: return "|RECORD=Track";
    case 5: return "|RECORD=Text";
    case 6: return "|RECORD=Fill";
    default: return "|RECORD=Unknown";
    }
}

// Reads exactly count bytes; false when the file ends first.
bool ReadAll(CFile& file, std::vector<char>& buffer, std::size_t count) {
    buffer.assign(count, '\0');
    // A count of 0 succeeds without touching the file, so empty names and records pass.
    return count == 0 || file.Read(buffer.data(), static_cast<UINT>(count)) == count;
}

// Words are stored low byte first: the bytes 34 12 (hex) give 0x1234. FF FF is 65535 unsigned but
// -1 signed. On a short read value is left alone.
bool ReadWord(CFile& file, int& value, bool isSigned) {
    unsigned char b[2];
    if (file.Read(b, 2) != 2) return false;
    const unsigned v = b[0] | (b[1] << 8u);
    value = isSigned ? static_cast<int>(static_cast<std::int16_t>(v)) : static_cast<int>(v);
    return true;
}

bool SkipWords(CFile& file, int count) {
    int ignored = 0;
    for (int i = 0; i < count; ++i)
        if (!ReadWord(file, ignored, false)) return false;
    return true;
}

// A text field is written up to its first zero byte.
void Append(std::string& out, const std::vector<char>& text) {
    // strnlen stops at the buffer's end, so a field without a zero byte is taken whole.
    out.append(text.data(), strnlen(text.data(), text.size()));
}

// A temporary file made for one import and removed whatever happens.
class TemporaryFile {
public:
    // False, with the reason, when no file could be made in the folder.
    bool Create(const std::filesystem::path& folder, std::string& reason) {
        // mkstemp replaces the six X's in place, so it needs a writable string; afterwards name
        // holds the real path.
        std::string name = (folder / "P-XXXXXX").string();
        const int fd = mkstemp(name.data());
        if (fd < 0) {
            reason = std::strerror(errno);
            return false;
        }
        ::close(fd);
        // Set after success alone, so the destructor does not try to remove a file that was not
        // made.
        m_path = name;
        return true;
    }
    ~TemporaryFile() {
        if (!m_path.empty()) {
            std::error_code ec;
            // The error_code form reports a failed removal without throwing, as a destructor must
            // not let an exception out.
            std::filesystem::remove(m_path, ec);
        }
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

CImportFootprints::CImportFootprints() {
    m_TitleId = 21621;
    m_TypeStringId = 21621;
}

CImportFootprints::~CImportFootprints() = default;

// Returns true or throws, but does not return false. The signature is looked for in the second to
// fourth bytes; the first is not compared. On success m_file stays open for ReadImport.
bool CImportFootprints::IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool) {
    m_file = std::make_unique<CFile>(path, CFile::modeRead | CFile::typeBinary);
    char head[4] = {};
    if (m_file->Read(head, 4) == 4 && head[1] == 'P' && head[2] == 'C' && head[3] == 'B') {
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
        return true;
    }
    CFileException::ThrowErrno(5, path);
}

void CImportFootprints::Close() {
    if (m_file) m_file->Close();
    m_file.reset();
}

// The bar counts thousandths of the library rather than bytes, matching the positions that
// ReadImport sets.
void CImportFootprints::SetRange() {
    CProgressDialog::SetRange(1000);
}

CImportDialog* CImportFootprints::GetCreateDesignDialog(const CString& name) {
    // Generating a layer mapping goes without a create-design dialog.
    if (IsGeneratingLayerMapping()) return nullptr;
    auto* dialog = new CCreateAlienFootprintsDialog(name, 21627, m_Path, nullptr);
    dialog->SetImportClass(GetRuntimeClass());
    return dialog;
}

// Looks up each class and layer before adding it, so a design that already has them gets no
// duplicates. A class has to exist before its layer, which is added with a pointer to it. The
// component name layer is set whether the silkscreen layer was found or new.
void CImportFootprints::CreateEssentialLayers() {
    if (!m_Design) return;
    CPcbItems& items = m_Design->PcbItems();
    CLayerClass* pinNames = items.FindLayerClass(4);
    if (!pinNames) pinNames = items.AddLayerClass("Pin Names", 4);
    if (!items.FindLayer("Pin Names")) items.AddLayer("Pin Names", pinNames, 4, 0);
    CLayerClass* silk = items.FindLayerClass(CString("Silk Screen"));
    if (!silk) silk = items.AddLayerClass("Silk Screen", 4);
    CLayer* top = items.FindLayer("Top Silkscreen");
    if (!top) top = items.AddLayer("Top Silkscreen", silk, 4, 0);
    m_Design->Styles().SetComponentNameLayer(top);
}

// Writes one line per record: the board, then each pattern followed by its items. Every read is
// checked, and when the library ends the text gathered so far is returned; a library too short for
// its header gives an empty text.
std::string CImportFootprints::Convert(CFile& library, const std::function<void(std::uint64_t)>& progress) {
    std::string out;
    library.SeekToBegin();
    std::vector<char> buffer;
    int length = 0;
    // The header takes 256 bytes, six skipped words and the length word, so the board's text
    // starts at byte 270.
    if (!ReadAll(library, buffer, 256) || !SkipWords(library, 6) || !ReadWord(library, length, false)) return out;
    out += "|RECORD=Board";
    if (!ReadAll(library, buffer, static_cast<std::size_t>(length))) return out;
    Append(out, buffer);
    out += '\n';
    if (progress) progress(library.GetPosition());
    for (;;) {
        unsigned char n = 0;
        // Running out of data at this length byte is the regular way out of the loop.
        if (library.Read(&n, 1) != 1 || !ReadAll(library, buffer, n)) return out;
        out += "|RECORD=Pattern|Name=";
        Append(out, buffer);
        out += '\n';
        int count = 0;
        // The name has a fixed slot of 256 bytes: with n = 5, one length byte, 5 of name and 250
        // of filling. Skipping the filling keeps the following words aligned. The count is read as
        // signed, so a negative one gives a pattern without items.
        if (!ReadAll(library, buffer, 255u - n) || !SkipWords(library, 1) || !ReadWord(library, count, true) ||
            !SkipWords(library, 3))
            return out;
        for (int i = 0; i < count; ++i) {
            int type = 0, size = 0;
            if (!ReadWord(library, type, false) || !ReadWord(library, size, false)) return out;
            out += RecordName(type);
            if (!ReadAll(library, buffer, static_cast<std::size_t>(size))) return out;
            Append(out, buffer);
            out += '\n';
        }
        if (progress) progress(library.GetPosition());
    }
}

void CImportFootprints::ReadImport() {
    SetWindowText(21636);
    if (!m_file) return;
    // The system's temporary folder; when it is not there, the folder asked
    // for, so that the error below names it.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* asked = std::getenv("TMPDIR");
        folder = asked && *asked ? asked : "/tmp";
    }
    // Declared at this level so that the file outlives the import below and is removed on each
    // return.
    TemporaryFile temporary;
    std::string reason;
    if (!temporary.Create(folder, reason)) {
        ErrorText(CString::Formatted("Cannot make a temporary file in %s: %s", folder.string().c_str(), reason.c_str()));
        return;
    }
    SetMessage(21624);
    // At least 1, so that an empty library does not cause a division by zero.
    const std::uint64_t total = std::max<std::uint64_t>(1, m_file->GetLength());
    const std::string text = Convert(*m_file, [&](std::uint64_t at) {
        // At byte 12500 of 50000 this gives 12500 * 1000 / 50000 = 250. The product is formed in
        // 64 bits before it is narrowed to int.
        CProgressDialog::SetPos(static_cast<int>(at * 1000 / total));
    });
    {
        // The inner block closes the stream before the reader opens the file by its path.
        std::ofstream out(temporary.Path(), std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out write errors, such as a full disk, while they can still be
        // reported.
        if (!out.flush()) {
            ErrorText(CString::Formatted("Cannot write the temporary file %s.", temporary.Path().c_str()));
            return;
        }
    }
    m_Result = ImportConverted(CString(temporary.Path()));
}

// Runs the text reader in library mode on the same design and mask, with this import's layer map
// unless a mapping is being generated. The listener holds its predecessor through a shared
// pointer, because that predecessor is known only once the new listener has been set.
MerrowbyResult CImportFootprints::ImportConverted(const CString& path) {
    CImportPcb reader;
    reader.SetLibraryMode(true);
    if (IsGeneratingLayerMapping()) reader.SetGeneratingLayerMapping(true);
    else reader.m_LayerMap = m_LayerMap;
    // The inner reader's messages name the library (and the line of the
    // converted text), not the temporary file, which is gone afterwards.
    std::shared_ptr<ImportMessageListener> previous = std::make_shared<ImportMessageListener>();
    const CString library = m_Path;
    *previous = SetImportMessageListener([previous, library, this](const ImportMessage& m) {
        ImportMessage named = m;
        named.file = library;
        // An error reported by the inner reader also marks this import as failed.
        if (m.kind == ImportMessage::kError) m_ErrorFlag = true;
        if (*previous) (*previous)(named);
    });
    // Puts the former listener back when the function ends, even by an exception; the temporary
    // listener uses this object and must not stay set after it.
    struct Restore {
        std::shared_ptr<ImportMessageListener> listener;
        ~Restore() { SetImportMessageListener(std::move(*listener)); }
    } restore{previous};
    return reader.Import(path, m_Design, m_Mask, nullptr);
}
