// hosttool caddlestone packages body: the design of one component on a
// footprint design.

#include "tools/hosttool/CaddlestoneCommandsBody.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/FootprintDesign.h"

#include <charconv>

namespace marrowick::hosttool {

namespace {

// "X1,Y1,X2,Y2" in database units.
bool ParseBoard(const std::string& text, CBox& box) {
    int values[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, error] = std::from_chars(at, end, values[i]);
        // from_chars accepts no leading space or plus sign and reports a number too large for int,
        // so "1, 2,3,4" fails at its second number.
        if (error != std::errc() || next == at) return false;
        at = next;
        if (i < 3) {
            if (at == end || *at != ',') return false;
            ++at;
        }
    }
    // Nothing may follow the fourth number: "0,0,10,10,5" is refused here at the last comma.
    if (at != end) return false;
    box = CBox(CPoint(values[0], values[1]), CPoint(values[2], values[3]));
    // The box has been assigned by now, so after a false return it may hold the refused values.
    return box.Width() > 0 && box.Height() > 0;
}

// The attributes with a meaning for package bodies, by their names here.
int MeaningOf(const std::string& name) {
    // These two names are matched with their case and have to agree with the ones
    // PlaceForPackageBody adds to the design.
    if (name == "Height") return DesignAttributeId::kHeight;
    if (name == "Package") return DesignAttributeId::kPackageName;
    return AttributeIdOfName(CString(name.c_str()));
}

} // namespace

// The request is filled while reading, so after a false return it may be half filled. A repeated
// single option replaces the earlier value, while libraries and attributes add up.
bool ParsePackageBodyOptions(const std::vector<std::string>& args, PackageBodyRequest& request, std::string& error) {
    // args: "packages" "body" OPTIONS...
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the next argument, even one that starts with "--", and moves the index past it so
        // that the loop goes on with the following option.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        // Takes files up to the next argument that starts with "--". There may be none, and that
        // is not refused here.
        if (option == "--library") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) request.libraries.push_back(args[++i]);
        } else if (option == "--footprint") {
            if (!value(request.footprintFile)) return false;
        } else if (option == "--component") {
            if (!value(request.component)) return false;
        } else if (option == "--attribute") {
            if (!value(text)) return false;
            // The first equals sign divides, so "Note=a=b" gives the value "a=b" and "Note=" an
            // empty one, while "=x" has no name and is refused.
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--attribute takes NAME=VALUE, not '" + text + "'";
                return false;
            }
            request.attributes.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        } else if (option == "--board") {
            if (!value(text)) return false;
            if (!ParseBoard(text, request.board)) {
                error = "--board takes X1,Y1,X2,Y2 in database units round an area, not '" + text + "'";
                return false;
            }
            request.hasBoard = true;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    if (request.footprintFile.empty() || request.component.empty()) {
        error = "--footprint and --component are required";
        return false;
    }
    return true;
}

CComponent* PlaceForPackageBody(const PackageBodyRequest& request, CDesign& design, std::string& error) {
    design.AddAttributeName("Height", 0, DesignAttributeId::kHeight);
    design.AddAttributeName("Package", 0, DesignAttributeId::kPackageName);
    if (!FootprintDesign::ReadFile(request.footprintFile, design, error)) return nullptr;
    CSymbol* footprint = nullptr;
    POSITION pos = nullptr;
    // The last symbol walked is the one used if the file holds several.
    for (CSymbol* s = design.FirstSymbol(pos); s; s = design.NextSymbol(pos)) footprint = s;
    if (!footprint) {
        error = request.footprintFile + ": no footprint";
        return nullptr;
    }
    CComponent* component = design.NewComponent(CString(request.component.c_str()));
    component->AddSymbolInstance(footprint);
    for (const auto& [name, value] : request.attributes)
        component->SetAttribute(CString(name.c_str()), MeaningOf(name), CString(value.c_str()));
    if (request.hasBoard) {
        auto board = std::make_unique<CBoardOutline>();
        // Only the shape part is assigned; the rest of the outline stays as its constructor left
        // it.
        static_cast<CShape&>(*board) = CShape(request.board);
        design.PcbItems().Boards().push_back(std::move(board));
    }
    return component;
}

} // namespace marrowick::hosttool
