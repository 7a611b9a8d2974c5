// The project document of the JSON host form: the record head by which a
// project file is known, then its items as JSON.
//
//   30 bytes: "HOSTPRJ" and a zero byte, a 16-bit count 0 (read as 2), four
//   16-bit words 0, "CProjectItem"; then a line break and
//   {"project": {"items": [{"name": "board1.pcb", "kind": "pcb"}, ...],
//                "blocks": [{"block": "FILTER", "design": "filter.sch"}]}}

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/cresswold/CProject.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using Json = CHostJsonDocument::Json;

// Builds the head once, on the first call: 8 bytes of magic, 10 zero bytes and 12 letters make 30.
// Reader and writer share it, so a change here alters both what is written and what is accepted.
const std::string& ProjectHead() {
    static const std::string head = [] {
        std::string text("HOSTPRJ", 7);
        // The zero bytes are appended by count, because a text taken from a plain literal would
        // end at the first zero.
        text.append(1, '\0');
        text.append(2 + 4 * 2, '\0');
        text += "CProjectItem";
        return text;
    }();
    return head;
}

// The words must match those ReadFile compares against, or a written project could not be read
// back.
const char* KindWord(CProjectItem::Kind kind) {
    switch (kind) {
    case CProjectItem::kPcb: return "pcb";
    case CProjectItem::kScm: return "scm";
    default: return "other";
    }
}

// Its result is always false, so a check can set the error and leave in one return statement.
bool Refuse(const CHostJsonDocument& document, const Json& at, const std::string& text, std::string& error) {
    error = document.Message(at, text);
    return false;
}

// Stops at the first key outside the list and reports it at the line of its value. An empty object
// passes, so needed keys must be checked by the caller.
bool KnownKeys(const CHostJsonDocument& document, const Json& object, std::initializer_list<const char*> keys,
               const char* what, std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) return Refuse(document, it.value(), "unknown key \"" + it.key() + "\" in " + what, error);
    }
    return true;
}

} // namespace

// Checks the head, parses the rest and fills the project, stopping at the first error. Items come
// before blocks because a block names its design by an item that must already be in the list.
bool CProject::ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // A file shorter than the head compares unequal too, so an empty or cut file is refused here.
    if (text.compare(0, ProjectHead().size(), ProjectHead()) != 0) {
        error = path + ":1: not a project file (its head is missing)";
        return false;
    }
    // The head holds no line break: the JSON keeps its own line numbers.
    text.erase(0, ProjectHead().size());
    CHostJsonDocument document;
    if (!document.Parse(text, path, error)) return false;
    const Json& root = document.Root();
    if (!root.is_object()) return Refuse(document, root, "a project document must be an object", error);
    if (!KnownKeys(document, root, {"project"}, "a project document", error)) return false;
    auto project = root.find("project");
    if (project == root.end() || !project->is_object())
        return Refuse(document, root, "a project document needs the object \"project\"", error);
    if (!KnownKeys(document, *project, {"items", "blocks"}, "a project", error)) return false;
    // A refusal above this point leaves the earlier contents in place. One further down leaves the
    // items and blocks read until then.
    m_items.clear();
    m_blockContents.clear();
    // Both lists are optional: a project object without them reads as an empty project.
    if (auto items = project->find("items"); items != project->end()) {
        if (!items->is_array()) return Refuse(document, *items, "\"items\" must be a list", error);
        for (const Json& item : *items) {
            if (!item.is_object()) return Refuse(document, item, "an item must be an object", error);
            if (!KnownKeys(document, item, {"name", "kind"}, "an item", error)) return false;
            auto name = item.find("name");
            if (name == item.end() || !name->is_string() || name->get<std::string>().empty())
                return Refuse(document, item, "an item needs a \"name\"", error);
            CProjectItem::Kind kind = CProjectItem::kOther;
            // An item without a kind stays kOther.
            if (auto word = item.find("kind"); word != item.end()) {
                // A kind that is not a text becomes an empty one, which matches none of the words
                // and gets the same refusal as an unknown word.
                const std::string text = word->is_string() ? word->get<std::string>() : std::string();
                if (text == "pcb") kind = CProjectItem::kPcb;
                else if (text == "scm") kind = CProjectItem::kScm;
                else if (text != "other")
                    return Refuse(document, *word, "\"kind\" must be \"pcb\", \"scm\" or \"other\"", error);
            }
            AddItem(CString(name->get<std::string>()), kind);
        }
    }
    if (auto blocks = project->find("blocks"); blocks != project->end()) {
        if (!blocks->is_array()) return Refuse(document, *blocks, "\"blocks\" must be a list", error);
        for (const Json& block : *blocks) {
            if (!block.is_object()) return Refuse(document, block, "a block must be an object", error);
            if (!KnownKeys(document, block, {"block", "design"}, "a block", error)) return false;
            auto name = block.find("block");
            auto design = block.find("design");
            if (name == block.end() || !name->is_string() || design == block.end() || !design->is_string())
                return Refuse(document, block, "a block needs \"block\" and \"design\" texts", error);
            CProjectItem* found = nullptr;
            // The search runs on after a match, so of several items whose names differ only in
            // case the last one is taken.
            for (const auto& item : m_items)
                if (item->GetName().CompareNoCase(CString(design->get<std::string>())) == 0) found = item.get();
            if (!found) return Refuse(document, *design, "the design of a block must be an item of the project", error);
            // The table borrows the pointer from m_items. A block name that comes twice, in
            // whatever case, keeps its first place and takes the later design.
            SetBlockContentsDesign(CString(name->get<std::string>()), found);
        }
    }
    // Set last, so a refused file does not change the path name.
    SetPathName(CString(path));
    return true;
}

// Builds the JSON in memory first and writes only once it has become text, so a failing dump does
// not touch the file.
bool CProject::WriteFile(const std::string& path, std::string& error) const {
    Json items = Json::array();
    for (const auto& item : m_items) items.push_back({{"name", item->GetName().str()}, {"kind", KindWord(item->GetKind())}});
    Json project{{"items", items}};
    // The key is left out for a project without block entries, which ReadFile accepts.
    if (!m_blockContents.empty()) {
        Json blocks = Json::array();
        // Blocks set to a null design are skipped, since ReadFile demands a design name that is an
        // item.
        for (const auto& [name, item] : m_blockContents)
            if (item) blocks.push_back({{"block", name.str()}, {"design", item->GetName().str()}});
        project["blocks"] = blocks;
    }
    std::string text;
    // Turning the JSON into text can throw, for example on a name that is not valid UTF-8. The
    // failure becomes an error message with the path.
    try {
        text = Json{{"project", project}}.dump(2);
    } catch (const Json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return CHostJsonDocument::WriteText(path, ProjectHead() + "\n" + text + "\n", error);
}
