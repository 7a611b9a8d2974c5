/*
 * Pins down the keyword table and checks that the scanner agrees with it. Most tests walk the
 * whole table, collect the ids that have some property and compare them with a literal set, so a
 * keyword added or changed in the table usually needs the same change here. Others feed keyword
 * texts or whole example boards through a scanner and look at the kind of token that comes back.
 * The tests share no state and can run in any order.
 */
#include "router/designfile/Keyword.h"

#include "router/designfile/DesignScanner.h"
#include "router/designfile/tests/ScanTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace marrowick::designfile {
namespace {

using K = KeywordId;

// The spellings of the public format as the example boards use them, and the
// further standard spellings other writers use.
TEST(KeywordTest, StandardSpellings) {
    // Two texts may lead to one id: "polygon" and "poly" do, and so do "route" and "normal". The
    // table holds one of them as the name and the other as the alias, and only the name is used
    // for writing, so a wire read with "normal" has "route" as its text afterwards.
    const std::map<std::string, KeywordId> spellings = {
        // Seen in the example boards.
        {"pcb", K::DESIGN_KEYWORD},
        {"parser", K::FORMAT_OPTIONS_KEYWORD},
        {"string_quote", K::QUOTE_CHAR_KEYWORD},
        {"host_cad", K::HOST_PROGRAM_KEYWORD},
        {"host_version", K::HOST_VERSION_KEYWORD},
        {"resolution", K::RESOLUTION_KEYWORD},
        {"structure", K::STRUCTURE_KEYWORD},
        {"layer", K::LAYER_KEYWORD},
        {"type", K::TYPE_KEYWORD},
        {"signal", K::LAYER_TYPE_SIGNAL_KEYWORD},
        {"power", K::LAYER_TYPE_POWER_KEYWORD},
        {"boundary", K::BOUNDARY_KEYWORD},
        {"path", K::PATH_KEYWORD},
        {"plane", K::PLANE_KEYWORD},
        {"polygon", K::POLYGON_KEYWORD},
        {"poly", K::POLYGON_KEYWORD},
        {"via", K::VIA_KEYWORD},
        {"rule", K::RULE_KEYWORD},
        {"width", K::WIDTH_KEYWORD},
        {"clearance", K::CLEARANCE_KEYWORD},
        {"placement", K::PLACEMENT_KEYWORD},
        {"place_control", K::PLACEMENT_OPTION_KEYWORD},
        {"flip_style", K::PLACEMENT_FLAG_KEYWORD},
        {"rotate_first", K::PLACEMENT_FLAG_VALUE_KEYWORD},
        {"component", K::COMPONENT_KEYWORD},
        {"place", K::PLACE_KEYWORD},
        {"front", K::FRONT_KEYWORD},
        {"back", K::BACK_KEYWORD},
        {"library", K::LIBRARY_KEYWORD},
        {"image", K::PACKAGE_KEYWORD},
        {"outline", K::OUTLINE_KEYWORD},
        {"pin", K::PIN_KEYWORD},
        {"padstack", K::PADSTACK_KEYWORD},
        {"shape", K::PAD_SHAPE_KEYWORD},
        {"circle", K::CIRCLE_KEYWORD},
        {"rect", K::RECTANGLE_KEYWORD},
        {"attach", K::ATTACH_KEYWORD},
        {"on", K::ON_KEYWORD},
        {"off", K::OFF_KEYWORD},
        {"network", K::NET_LIST_KEYWORD},
        {"net", K::NET_ENTRY_KEYWORD},
        {"pins", K::NET_PINS_KEYWORD},
        {"class", K::NET_CLASS_KEYWORD},
        {"circuit", K::NET_CLASS_OPTIONS_KEYWORD},
        {"use_via", K::CLASS_VIAS_KEYWORD},
        {"wiring", K::ROUTED_WIRES_KEYWORD},
        {"wire", K::WIRE_KEYWORD},
        {"route", K::LOCK_NONE_KEYWORD},
        // Further standard spellings.
        {"polyline_path", K::POLYGON_PATH_KEYWORD},
        {"window", K::WINDOW_KEYWORD},
        {"keepout", K::KEEPOUT_KEYWORD},
        {"via_keepout", K::VIA_KEEPOUT_KEYWORD},
        {"place_keepout", K::PLACEMENT_KEEPOUT_KEYWORD},
        {"snap_angle", K::ANGLE_RULE_KEYWORD},
        {"ninety_degree", K::ANGLE_90_KEYWORD},
        {"fortyfive_degree", K::ANGLE_45_KEYWORD},
        {"none", K::ANGLE_ANY_KEYWORD},
        {"clearance_class", K::CLEARANCE_CLASS_KEYWORD},
        {"mirror_first", K::PLACEMENT_FLAG_OTHER_VALUE_KEYWORD},
        {"normal", K::LOCK_NONE_KEYWORD},
        {"fix", K::LOCK_SYSTEM_KEYWORD},
        {"session", K::RESULT_FILE_KEYWORD},
        {"routes", K::ROUTES_SCOPE_KEYWORD},
        {"network_out", K::NETWORK_SCOPE_KEYWORD},
        {"library_out", K::LIBRARY_ADDITIONS_KEYWORD},
        {"was_is", K::PIN_SWAP_SCOPE_KEYWORD},
        {"base_design", K::DESIGN_REFERENCE_KEYWORD},
    };
    for (const auto& [text, id] : spellings) {
        // The lookup gives null for a text that is no keyword, so the pointer is asserted before
        // the id is read through it.
        const Keyword* keyword = Keyword::find(text);
        ASSERT_NE(keyword, nullptr) << text;
        EXPECT_EQ(keyword->id(), id) << text;
    }
    // One text for writing even where reading takes two.
    EXPECT_EQ(Keyword::get(K::POLYGON_KEYWORD).name(), "polygon");
    EXPECT_EQ(Keyword::get(K::LOCK_NONE_KEYWORD).name(), "route");
}

// Every scope of the example boards is either a keyword of the table or one
// of the few that no reader needs.
TEST(KeywordTest, ExampleBoardScopesAreKnown) {
    // A set, so a scope word that occurs thousands of times on several boards is listed once.
    std::set<std::string> unknown;
    for (const std::string& board : testing::exampleBoards()) {
        const std::string text = testing::readFile(testing::dataPath(board));
        ASSERT_FALSE(text.empty()) << board;
        DesignScanner scanner(text, board);
        bool afterOpen = false;
        for (Token token = scanner.nextToken(); !token.isEnd(); token = scanner.nextToken()) {
            // A word of the table comes back as a keyword token, so a name token right after an
            // opening bracket is a scope word the table lacks. In "(unit" the word is collected;
            // in "(net N1" the name N1 is not, since the token before it is no bracket. The flag
            // must be tested before it is updated for the current token.
            if (afterOpen && token.isName()) unknown.insert(token.nameString());
            afterOpen = token.isOpen();
        }
    }
    // The comparison is exact in both directions: it fails when a board brings a new unknown
    // scope, and also when one of these words becomes a keyword or no longer occurs.
    EXPECT_EQ(unknown, (std::set<std::string>{"PN", "index", "property", "space_in_quoted_tokens", "unit"}));
}

TEST(KeywordTest, EverySpellingIsUniqueAndFound) {
    std::map<std::string_view, KeywordId> seen;
    std::size_t index = 0;
    for (const Keyword& keyword : Keyword::all()) {
        // The numeric value of an id is its position in the table. The enumeration and the table
        // therefore have to keep the same order, and a keyword inserted in one needs the same
        // place in the other.
        EXPECT_EQ(static_cast<std::size_t>(keyword.id()), index++);
        EXPECT_EQ(&Keyword::get(keyword.id()), &keyword);
        for (std::string_view text : {keyword.name(), keyword.alias()}) {
            // An empty alias means that the keyword has no second spelling. Without this step the
            // second such keyword would be reported as spelled twice.
            if (text.empty()) continue;
            EXPECT_TRUE(seen.emplace(text, keyword.id()).second) << "spelled twice: " << text;
            // The brackets have table entries, but the lookup does not find them and they are no
            // lower-case words. They leave here, after the check for uniqueness, which holds for
            // them too.
            if (keyword.id() == K::OPEN_SCOPE || keyword.id() == K::CLOSE_SCOPE) continue;
            EXPECT_EQ(Keyword::find(text), &keyword) << text;
            // Lower-case words the scanner reads back as this keyword.
            for (char c : text) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << text;
            DesignScanner scanner(text, "test.dsn");
            EXPECT_TRUE(scanner.nextToken().is(keyword.id())) << text;
        }
    }
    // The index has counted the entries walked, so the count constant must grow with the table.
    EXPECT_EQ(index, KEYWORD_COUNT);
    // The lookup is exact: it neither folds case nor trims blanks, and the empty text of a missing
    // alias matches nothing.
    EXPECT_EQ(Keyword::find(""), nullptr);
    EXPECT_EQ(Keyword::find("("), nullptr);
    EXPECT_EQ(Keyword::find("PCB"), nullptr);
    EXPECT_EQ(Keyword::find("pcb "), nullptr);
}

TEST(KeywordTest, StateSwitches) {
    std::set<KeywordId> nameNext;
    std::set<KeywordId> layerNext;
    std::set<KeywordId> quoteNext;
    for (const Keyword& keyword : Keyword::all()) {
        // The state after a keyword is looked at only where the keyword switches at all; the
        // others do not take part in the sets below.
        if (!keyword.switchesState()) continue;
        switch (keyword.stateAfter()) {
        case LexicalState::NAME_NEXT:
            nameNext.insert(keyword.id());
            break;
        case LexicalState::LAYER_NEXT:
            layerNext.insert(keyword.id());
            break;
        case LexicalState::QUOTE_CHAR_NEXT:
            quoteNext.insert(keyword.id());
            break;
        // A keyword that switches to some further state fails here until that state gets a case
        // and a set of its own.
        default:
            ADD_FAILURE() << keyword.name() << " switches to an unexpected state";
        }
    }
    EXPECT_EQ(nameNext, (std::set<KeywordId>{
                            K::VIA_KEYWORD, K::NET_ENTRY_KEYWORD, K::COMPONENT_KEYWORD, K::WIRE_KEYWORD,
                            K::LAYER_KEYWORD, K::NET_CLASS_KEYWORD, K::PACKAGE_KEYWORD, K::PLACE_KEYWORD,
                            K::PLANE_KEYWORD, K::LAYER_TYPE_JUMPER_KEYWORD, K::USABLE_LAYERS_KEYWORD,
                            K::CLASS_VIAS_KEYWORD, K::KEEPOUT_KEYWORD, K::PADSTACK_KEYWORD, K::HOST_PROGRAM_KEYWORD,
                            K::HOST_VERSION_KEYWORD, K::LAYER_SETTINGS_KEYWORD, K::VIA_KEEPOUT_KEYWORD,
                            K::SWAP_GROUP_COMPONENTS_KEYWORD, K::PIN_SWAP_GROUP_KEYWORD,
                            K::PLACEMENT_KEEPOUT_KEYWORD, K::CLEARANCE_CLASS_KEYWORD}));
    // These shape words are followed by a layer, so they have a state apart from that for plain
    // names.
    EXPECT_EQ(layerNext, (std::set<KeywordId>{K::RECTANGLE_KEYWORD, K::CIRCLE_KEYWORD, K::POLYGON_KEYWORD,
                                              K::PATH_KEYWORD, K::POLYGON_PATH_KEYWORD}));
    EXPECT_EQ(quoteNext, (std::set<KeywordId>{K::QUOTE_CHAR_KEYWORD}));

    // After each switching keyword, a keyword text is read as a name.
    for (KeywordId id : nameNext) {
        // The second word is a keyword itself, so getting it back as a name proves the switch. For
        // "net pcb" the scanner gives the keyword net, then the name pcb, and is in NORMAL again,
        // which shows that the switch covers one token only.
        const std::string text = std::string(Keyword::get(id).name()) + " pcb";
        DesignScanner scanner(text, "test.dsn");
        EXPECT_TRUE(scanner.nextToken().is(id));
        EXPECT_EQ(scanner.nextToken().nameView(), "pcb") << text;
        EXPECT_EQ(scanner.lexicalState(), LexicalState::NORMAL) << text;
    }
}

// Having a reader for the scope is independent of switching the state: plane and component do
// both, while structure and library only read their scope.
TEST(KeywordTest, ScopeKeywordsReadTheirScope) {
    std::set<KeywordId> readers;
    for (const Keyword& keyword : Keyword::all()) {
        if (keyword.readsScope()) readers.insert(keyword.id());
    }
    EXPECT_EQ(readers, (std::set<KeywordId>{K::DESIGN_KEYWORD, K::FORMAT_OPTIONS_KEYWORD, K::RESOLUTION_KEYWORD,
                                            K::STRUCTURE_KEYWORD, K::PLANE_KEYWORD, K::PLACEMENT_KEYWORD,
                                            K::PLACEMENT_OPTION_KEYWORD, K::COMPONENT_KEYWORD, K::LIBRARY_KEYWORD,
                                            K::NET_LIST_KEYWORD, K::PART_SWAP_KEYWORD, K::ROUTED_WIRES_KEYWORD}));
}

} // namespace
} // namespace marrowick::designfile
