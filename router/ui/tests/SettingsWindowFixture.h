#pragma once

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/SettingsWindowBase.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <QString>

#include <sstream>
#include <string>
#include <vector>

namespace marrowick::ui::testing {

// A small design with the given number of signal layers (named L1, L2, ...),
// four one-pin parts on two nets, two net classes, a via padstack through
// all layers and, when asked, a diagonal trace of the first net.
inline std::string settingsTestDesign(int signalLayers, bool diagonalTrace = false) {
    std::ostringstream d;
    d << "(pcb settings.dsn\n (parser (string_quote \") (space_in_quoted_tokens on))\n"
      << " (resolution um 10)\n (unit um)\n (structure\n";
    for (int i = 0; i < signalLayers; ++i)
        d << "  (layer L" << i + 1 << " (type signal) (property (index " << i << ")))\n";
    d << "  (boundary (path pcb 0  0 0  100000 0  100000 -80000  0 -80000  0 0))\n"
      << "  (via Via1)\n  (rule (width 200) (clearance 250))\n )\n"
      << " (placement (component Pad1\n"
      << "   (place P1 10000 -10000 front 0) (place P2 90000 -10000 front 0)\n"
      << "   (place P3 10000 -70000 front 0) (place P4 90000 -70000 front 0)))\n"
      << " (library\n  (image Pad1 (pin Round 1 0 0))\n";
    for (const char* name : {"Round", "Via1"}) {
        d << "  (padstack " << name << "\n";
        for (int i = 0; i < signalLayers; ++i) d << "   (shape (circle L" << i + 1 << " 1000))\n";
        d << "   (attach off))\n";
    }
    d << " )\n (network\n  (net A (pins P1-1 P2-1))\n  (net B (pins P3-1 P4-1))\n"
      << "  (class kicad_default A (circuit (use_via Via1)) (rule (width 200) (clearance 250)))\n"
      << "  (class wide B (circuit (use_via Via1)) (rule (width 400) (clearance 300)))\n )\n"
      << " (wiring\n";
    if (diagonalTrace) d << "  (wire (path L1 200  10000 -10000  30000 -30000) (net A) (type route))\n";
    d << " )\n)\n";
    return d.str();
}

// A bracket list of a written design, read on its own (independent of the
// project's reader): a word, or a head word with its children. Quotes are
// dropped from words.
struct DesignNode {
    std::string word;
    std::vector<DesignNode> children;

    // Every list below this one whose head word is the given one.
    void collect(std::string_view head, std::vector<const DesignNode*>& found) const {
        if (!children.empty() && children.front().word == head) found.push_back(this);
        for (const DesignNode& child : children) child.collect(head, found);
    }
    std::vector<const DesignNode*> all(std::string_view head) const {
        std::vector<const DesignNode*> found;
        collect(head, found);
        return found;
    }
    // The word at position i of this list; empty when there is none.
    std::string at(std::size_t i) const { return i < children.size() ? children[i].word : std::string(); }
};

inline DesignNode readDesignBrackets(std::string text) {
    // The quote character's own declaration is no quoted word.
    const std::string quoteDeclaration = "(string_quote \")";
    for (std::size_t at = text.find(quoteDeclaration); at != std::string::npos; at = text.find(quoteDeclaration))
        text.erase(at, quoteDeclaration.size());
    std::vector<DesignNode> open(1);
    std::string word;
    bool quoted = false;
    auto endWord = [&] {
        if (!word.empty()) open.back().children.push_back({word, {}});
        word.clear();
    };
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            word.push_back(c);
        } else if (c == '(') {
            endWord();
            open.emplace_back();
        } else if (c == ')') {
            endWord();
            if (open.size() < 2) break;
            DesignNode done = std::move(open.back());
            open.pop_back();
            open.back().children.push_back(std::move(done));
        } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            endWord();
        } else {
            word.push_back(c);
        }
    }
    return open.front();
}

// Opens the design into a shown board window (its secondary windows
// exist) and answers every question with the set answer, counting them.
class SettingsWindowFixture : public BoardWindowFixture {
protected:
    void TearDown() override { SettingsWindowBase::setQuestionHandler(nullptr); }

    std::unique_ptr<BoardWindow> openDesign(const ScratchFolder& folder, const std::string& design,
                                            board::Locale locale = board::Locale()) {
        folder.write("settings.dsn", design);
        BoardOpener::Request request;
        request.hidden = false;
        request.locale = locale;
        request.ask = [](const std::string&) { return true; };
        BoardOpener::Opened opened = BoardOpener::openBoard(DesignFileChooser(folder.file("settings.dsn")), request);
        EXPECT_TRUE(opened.window) << opened.errorLine;
        SettingsWindowBase::setQuestionHandler([this](const QString& question) {
            questions.push_back(question.toStdString());
            return answer;
        });
        return std::move(opened.window);
    }

    bool answer = false;
    std::vector<std::string> questions;
};

// Types into a number field and commits it with Enter (or only types).
template <class Field>
void typeInto(Field& field, const QString& text, bool commit = true) {
    field.setText(text);
    if (commit) emit field.returnPressed();
}

} // namespace marrowick::ui::testing
