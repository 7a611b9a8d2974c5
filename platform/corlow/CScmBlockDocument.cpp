/*
 * Holds a schematic block's design together with its document and fills the design's block info
 * from a JSON file. The constructor makes the design and links the two both ways. ReadBlockInfo
 * checks the whole file first and writes to the design only afterwards, so a refused file leaves
 * the block info as it was; each refusal leaves its text as the last error.
 */
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CAppError.h"

CScmBlockDocument::CScmBlockDocument() : m_ownDesign(std::make_unique<CScmDesign>()) {
    // SetDesign gets a plain pointer; ownership stays with m_ownDesign.
    SetDesign(m_ownDesign.get());
    m_ownDesign->SetDocument(this);
}

CScmBlockDocument::~CScmBlockDocument() = default;

namespace {

// Returns false in each case, so that a check can record its message and leave in one statement.
bool Refuse(const CHostJsonDocument& document, const CHostJsonDocument::Json& at, const std::string& text) {
    CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString(document.Message(at, text)));
    return false;
}

} // namespace

// {"block": {"name": "FILTER", "ports": ["IN", "OUT"]}}; the block may be
// left out.
bool CScmBlockDocument::ReadBlockInfo(const CString& path) {
    using Json = CHostJsonDocument::Json;
    CHostJsonDocument document;
    std::string error;
    if (!document.Read(path.str(), error)) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString(error));
        return false;
    }
    const Json& root = document.Root();
    if (!root.is_object()) return Refuse(document, root, "a schematic block document must be an object");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "block") return Refuse(document, it.value(), "unknown key \"" + it.key() + "\" in a block document");
    auto block = root.find("block");
    // Without a block the call succeeds early, and neither the block info nor the path is touched.
    if (block == root.end()) return true;
    if (!block->is_object()) return Refuse(document, *block, "\"block\" must be an object");
    for (auto it = block->begin(); it != block->end(); ++it)
        if (it.key() != "name" && it.key() != "ports")
            return Refuse(document, it.value(), "unknown key \"" + it.key() + "\" in a block");
    auto name = block->find("name");
    if (name == block->end() || !name->is_string() || name->get<std::string>().empty())
        return Refuse(document, *block, "a block needs a \"name\", a text");
    auto ports = block->find("ports");
    if (ports != block->end()) {
        if (!ports->is_array()) return Refuse(document, *ports, "\"ports\" must be a list of names");
        for (const Json& port : *ports)
            if (!port.is_string()) return Refuse(document, port, "a port is given by its name, a text");
    }
    CBlock* info = m_ownDesign->CreateBlockInfo();
    info->SetName(CString(name->get<std::string>()));
    // Cleared first, so the list ends up with just the file's names in their order, or empty when
    // "ports" is left out.
    info->Ports().clear();
    if (ports != block->end())
        for (const Json& port : *ports) info->Ports().push_back(CString(port.get<std::string>()));
    SetPathName(path, false);
    m_strFileName = path;
    return true;
}
