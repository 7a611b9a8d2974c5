/*
 * Compares the list windows with the example design files they were opened from. BracketReader
 * turns the file text into a tree of BracketNode, designNamesOf collects the component, net,
 * padstack and package names from that tree, and the first test holds them against the
 * recalculated windows. Both sides are sorted, so the comparison is about content and not about
 * the order of rows. The second test autoroutes a board and expects the list of open connections
 * to go from filled to empty.
 */
#include "router/ui/ComponentsWindow.h"
#include "router/ui/NetsWindow.h"
#include "router/ui/OpenConnectionsWindow.h"
#include "router/ui/PackagesWindow.h"
#include "router/ui/PadstacksWindow.h"
#include "router/ui/tests/ListWindowFixture.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace marrowick::ui {
namespace {

using testing::ListWindowFixture;
using testing::readWhole;

// A design text read as nested lists of words, independently of the
// project's reader: enough to find the names the lists must show.
struct BracketNode {
    // A plain word has no children and a list has no word of its own, so the keyword of a list is
    // the word of its first child.
    std::string word;
    std::vector<BracketNode> children;

    const std::string& head() const {
        // The function returns a reference, so the empty answer needs an object that outlives the
        // call.
        static const std::string none;
        return children.empty() ? none : children.front().word;
    }
    // The second word of a list: the name of a named scope.
    std::string name() const { return children.size() > 1 ? children[1].word : std::string(); }
};

// Recursive reader with one cursor, at_, which moves forward past whatever has been read. readNode
// expects the cursor on a character that is not space, so its callers run skipSpace first.
class BracketReader {
public:
    explicit BracketReader(std::string text) : text_(std::move(text)) {}

    BracketNode readAll() {
        // The nameless root collects the top-level lists, which makes the pcb scope a child of the
        // result and not the result itself.
        BracketNode root;
        while (skipSpace()) root.children.push_back(readNode());
        return root;
    }

private:
    // Returns whether any text is left, which lets the loops use it as their condition. The cast
    // is needed because std::isspace is undefined for negative values, which bytes above 127 have
    // where char is signed.
    bool skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
        return at_ < text_.size();
    }

    BracketNode readNode() {
        BracketNode node;
        if (text_[at_] == '(') {
            // Steps over the opening bracket; the loop then reads children until it stands on the
            // matching closing one, since nested lists consume their own.
            ++at_;
            while (skipSpace() && text_[at_] != ')') node.children.push_back(readNode());
            ++at_;
            return node;
        }
        // Only the string_quote scope holds a lone quote character.
        if (text_[at_] == '"' && at_ + 1 < text_.size() && text_[at_ + 1] != ')') {
            // A quoted word keeps its spaces and brackets but loses its quotes. For "A B" with at_
            // 0, end is 4, the word is the 3 characters from index 1, and at_ becomes 5.
            const std::size_t end = text_.find('"', at_ + 1);
            node.word = text_.substr(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return node;
        }
        // A bare word ends at space or a bracket. The lone quote of string_quote also lands here
        // and becomes a word of one character; taken as an opening quote it would swallow text up
        // to the next quote.
        const std::size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '(' &&
               text_[at_] != ')')
            ++at_;
        node.word = text_.substr(start, at_ - start);
        return node;
    }

    std::string text_;
    std::size_t at_ = 0;
};

// Looks at direct children and returns the first match, or nullptr. The pointer leads into the
// given node, so the tree must outlive it.
const BracketNode* bracketChild(const BracketNode& node, const std::string& head) {
    for (const BracketNode& child : node.children)
        if (child.head() == head) return &child;
    return nullptr;
}

struct ListDesignNames {
    std::vector<std::string> components, nets, padstacks, packages;
};

// The tree stays in a local variable because the scope pointers refer into it. Component names
// come from the place entries: (component X (place C1) (place C2)) yields C1 and C2, not X. A
// missing scope leaves its list empty.
ListDesignNames designNamesOf(const std::string& path) {
    const BracketNode root = BracketReader(readWhole(path)).readAll();
    ListDesignNames names;
    const BracketNode* pcb = bracketChild(root, "pcb");
    if (pcb == nullptr) return names;
    if (const BracketNode* placement = bracketChild(*pcb, "placement"))
        for (const BracketNode& component : placement->children)
            if (component.head() == "component")
                for (const BracketNode& place : component.children)
                    if (place.head() == "place") names.components.push_back(place.name());
    if (const BracketNode* library = bracketChild(*pcb, "library"))
        for (const BracketNode& entry : library->children) {
            if (entry.head() == "image") names.packages.push_back(entry.name());
            if (entry.head() == "padstack") names.padstacks.push_back(entry.name());
        }
    if (const BracketNode* network = bracketChild(*pcb, "network"))
        for (const BracketNode& net : network->children)
            if (net.head() == "net") names.nets.push_back(net.name());
    // Sorting keeps duplicates, so a name that occurs twice must also be listed twice by the
    // window.
    for (auto* list : {&names.components, &names.nets, &names.padstacks, &names.packages})
        std::sort(list->begin(), list->end());
    return names;
}

// Recalculates before reading, so the texts reflect the current board, and sorts in the same way
// as designNamesOf.
std::vector<std::string> listWindowSortedTexts(ListWindowBase& window) {
    window.recalculate();
    std::vector<std::string> texts = window.entryTexts();
    std::sort(texts.begin(), texts.end());
    return texts;
}

class ListWindowsExampleBoardsTest : public ListWindowFixture {};

TEST_F(ListWindowsExampleBoardsTest, ListsNameWhatTheDesignFileHolds) {
    for (const char* board : {"ecc83-pp.dsn", "complex_hierarchy.dsn", "sonde_xilinx.dsn"}) {
        SCOPED_TRACE(board);
        std::unique_ptr<BoardWindow> window = openWithWindows(board);
        ASSERT_TRUE(window);
        const ListDesignNames expected = designNamesOf(std::string(DESIGN_DATA_DIR) + "/" + board);
        // Guards against a vacuous pass: if the reader found no components, an empty window would
        // match.
        ASSERT_FALSE(expected.components.empty());
        EXPECT_EQ(listWindowSortedTexts(windowOf<ComponentsWindow>(*window, SecondaryWindowIndex::COMPONENTS)),
                  expected.components);
        EXPECT_EQ(listWindowSortedTexts(windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS)), expected.nets);
        EXPECT_EQ(listWindowSortedTexts(windowOf<PadstacksWindow>(*window, SecondaryWindowIndex::PADSTACKS)),
                  expected.padstacks);
        EXPECT_EQ(listWindowSortedTexts(windowOf<PackagesWindow>(*window, SecondaryWindowIndex::PACKAGES)), expected.packages);
        // The unrouted board has open connections.
        EXPECT_GT(listWindowSortedTexts(windowOf<OpenConnectionsWindow>(*window, SecondaryWindowIndex::OPEN_CONNECTIONS)).size(),
                  0u);
    }
}

TEST_F(ListWindowsExampleBoardsTest, RoutedBoardHasNoOpenConnection) {
    std::unique_ptr<BoardWindow> window = openWithWindows("ecc83-pp.dsn");
    ASSERT_TRUE(window);
    auto& open = windowOf<OpenConnectionsWindow>(*window, SecondaryWindowIndex::OPEN_CONNECTIONS);
    open.recalculate();
    // The list must be filled before routing, or the empty list at the end would prove nothing.
    EXPECT_GT(open.entryCount(), 0);
    interaction::BoardController& c = window->controller();
    ASSERT_TRUE(c.autorouteBoard());
    // Waits for the routing worker, then lets events queued for this thread run, before the list
    // is read again.
    c.joinWorker();
    QCoreApplication::processEvents();
    open.recalculate();
    // Comparing texts and not a count makes a failure print the connections that remain.
    EXPECT_EQ(open.entryTexts(), std::vector<std::string>{});
    EXPECT_TRUE(open.showsEmptyLabel());
}

} // namespace
} // namespace marrowick::ui
