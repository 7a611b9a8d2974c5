/*
 * Matches texts against wildcard patterns and fills environment variables into texts. Both work in
 * one loop over views of their input; the match can step back to its latest '*', while the
 * expansion moves only forward.
 */
#include "platform/wistram/TextUtilities.h"

#include <cstdlib>

bool StringMatch(const CString& pattern, const CString& text, bool caseSensitive) {
    std::string_view p = pattern;
    std::string_view t = text;
    auto same = [caseSensitive](char a, char b) { return caseSensitive ? a == b : FoldCase(a) == FoldCase(b); };
    // Greedy match with one backtrack point: linear in practice.
    std::size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        // A '*' in the pattern is kept out of the plain comparison, or it would be used up by a
        // '*' in the text.
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && same(p[pi], t[ti])))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == '*') {
            // The '*' first stands for nothing; star and mark remember where to try again.
            star = pi++;
            mark = ti;
        } else if (star != std::string_view::npos) {
            // Lets the latest '*' take one more character: "*ab" on "aab" fails at the second 'a',
            // starts again from index 1 and matches there.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The text is used up, so the pattern matches only if nothing but '*' was left of it.
    return pi == p.size();
}

CString ExpandVariables(const CString& text) {
    std::string_view in = text;
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t open = in.find('%', i);
        if (open == std::string_view::npos) break;
        std::size_t close = in.find('%', open + 1);
        if (close == std::string_view::npos) break;
        std::string name(in.substr(open + 1, close - open - 1));
        // "%%" encloses no name, so both signs stay in the text.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        out.append(in.substr(i, open - i));
        if (value) {
            out += value;
            // Going on behind the closing sign means that signs inside the value are not expanded
            // again.
            i = close + 1;
        } else {
            out += '%';
            // Only the opening sign is passed, since the closing one may open the next name: with
            // A not set and B set to "x", "%A%B%" gives "%Ax".
            i = open + 1;
        }
    }
    out.append(in.substr(i));
    return CString(std::move(out));
}
