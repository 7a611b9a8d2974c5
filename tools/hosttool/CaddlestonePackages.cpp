// hosttool caddlestone packages: package library files read, written and
// searched through libcaddlestone.so.

#include "tools/hosttool/CaddlestonePackages.h"

#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/corlow/CSegment.h"
#include "platform/mfc/TextCodec.h"
#include "platform/stannard/LengthValues.h"
#include "tools/hosttool/CaddlestoneCommandsBody.h"
#include "tools/hosttool/HostLibrary.h"
#include "platform/corlow/CDesign.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = nlohmann::ordered_json;

// The exports the packages subcommands call, by their linker names. Member
// functions take the object as their first argument.
struct PackageExports {
    // These members stay null until Resolve fills them. This one is the address of the library's
    // runtime class object, a piece of data and not a function; MakeLibrary creates the package
    // library through it.
    CRuntimeClass* libraryClass = nullptr;
    bool (*readList)(CCompPackageDefList*, const CString&) = nullptr;
    bool (*writeList)(const CCompPackageDefList*, const CString&) = nullptr;
    void (*sortList)(CCompPackageDefList*) = nullptr;
    void (*reset)(CCompPackageLibrary*) = nullptr;
    // The last argument is the height; the lookup command passes -1 when no height was given.
    CCompPackageDef* (*lookup)(CCompPackageLibrary*, const CString&, const CString&, const CString&, int) = nullptr;
    bool (*load)(CCompPackageLibrary*, CDesign*) = nullptr;
    CCompPackageDef* (*packageDef)(CCompPackageLibrary*, CComponent*) = nullptr;
    // The alias pair returns texts by value and keeps its place in the POSITION; an empty text
    // ends the walk.
    CString (*firstAlias)(const CCompPackageDef*, POSITION&) = nullptr;
    CString (*nextAlias)(const CCompPackageDef*, POSITION&) = nullptr;
    // The primitive pair works the same way, but a null pointer ends the walk.
    CCompDefPrim* (*firstPrimitive)(const CCompPackageDef*, POSITION&) = nullptr;
    CCompDefPrim* (*nextPrimitive)(const CCompPackageDef*, POSITION&) = nullptr;

    // The linker names are plain text, so the compiler can't check them against the member types.
    // When a signature changes in the library, change both the pointer type above and the mangled
    // name here; the K in _ZNK, for instance, marks the const functions that take a const object.
    bool Resolve(const HostLibrary& l) {
        libraryClass = l.Export<CRuntimeClass*>("_ZN19CCompPackageLibrary24classCCompPackageLibraryE");
        readList = l.Export<decltype(readList)>("_ZN19CCompPackageDefList4ReadERK7CString");
        writeList = l.Export<decltype(writeList)>("_ZNK19CCompPackageDefList5WriteERK7CString");
        sortList = l.Export<decltype(sortList)>("_ZN19CCompPackageDefList4SortEv");
        reset = l.Export<decltype(reset)>("_ZN19CCompPackageLibrary5ResetEv");
        lookup = l.Export<decltype(lookup)>("_ZN19CCompPackageLibrary16GetPackageDefForERK7CStringS2_S2_i");
        load = l.Export<decltype(load)>("_ZN19CCompPackageLibrary4LoadEP7CDesign");
        packageDef = l.Export<decltype(packageDef)>("_ZN19CCompPackageLibrary13GetPackageDefEP10CComponent");
        firstAlias = l.Export<decltype(firstAlias)>("_ZNK15CCompPackageDef10FirstAliasERP11PositionTag");
        nextAlias = l.Export<decltype(nextAlias)>("_ZNK15CCompPackageDef9NextAliasERP11PositionTag");
        firstPrimitive = l.Export<decltype(firstPrimitive)>("_ZNK15CCompPackageDef14FirstPrimitiveERP11PositionTag");
        nextPrimitive = l.Export<decltype(nextPrimitive)>("_ZNK15CCompPackageDef13NextPrimitiveERP11PositionTag");
        // All or nothing: one missing export fails the whole set, so the code that follows calls
        // through these pointers without testing them.
        return libraryClass && readList && writeList && sortList && reset && lookup && load && packageDef &&
               firstAlias && nextAlias && firstPrimitive && nextPrimitive;
    }
};

// Texts of the Windows world come out as UTF-8.
std::string Text(const CString& text) {
    return DecodeWindowsText(text.str());
}

// A COLORREF holds red in its lowest byte, and the array runs red, green, blue: 0x000000FF becomes
// [255, 0, 0].
Json Colour(COLORREF colour) {
    return Json::array({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
}

Json Point(const CPoint& p) {
    return Json::array({p.x, p.y});
}

// The start point is written once and each segment gives only its end, so the outline is followed
// from start through the ends in order. A shape without segments gives an empty array.
Json ShapeJson(const CShape& shape) {
    Json segments = Json::array();
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        Json segment = {{"end", Point(s->End())}};
        // Only arcs carry centre and anticlockwise; a segment without these keys is not an arc.
        if (s->IsArc()) {
            segment["centre"] = Json::array({s->Centre().x, s->Centre().y});
            segment["anticlockwise"] = s->IsAntiClockwise();
        }
        segments.push_back(std::move(segment));
    }
    return {{"start", Point(shape.StartPoint())}, {"segments", segments}};
}

// All kNumbers values are written whatever the type. The shape key is always present too, but is
// null unless the type is eShape.
Json PrimitiveJson(const CCompDefPrim& p) {
    Json numbers = Json::array();
    for (int i = 0; i < CCompDefPrim::kNumbers; ++i) numbers.push_back(p.GetNumbers()[i]);
    return {{"type", p.GetType()},
            {"colour", Json::array({p.GetColour()[0], p.GetColour()[1], p.GetColour()[2]})},
            {"material", p.GetMaterial()},
            {"name", Text(p.GetName())},
            {"numbers", numbers},
            {"shape", p.GetType() == CCompDefPrim::eShape ? ShapeJson(p.GetShape()) : Json()}};
}

// A null definition becomes JSON null, so callers can pass on a failed lookup or an absent default
// unchecked. The values go out as the getters return them, and ordered_json keeps the keys in the
// order written here.
Json DefinitionJson(const PackageExports& e, const CCompPackageDef* d) {
    if (!d) return Json();
    Json aliases = Json::array();
    POSITION pos = nullptr;
    for (CString a = e.firstAlias(d, pos); !a.IsEmpty(); a = e.nextAlias(d, pos)) aliases.push_back(Text(a));
    Json primitives = Json::array();
    // The position left by the alias walk is reused, since firstPrimitive takes it by reference to
    // begin a new walk.
    for (const CCompDefPrim* p = e.firstPrimitive(d, pos); p; p = e.nextPrimitive(d, pos))
        primitives.push_back(PrimitiveJson(*p));
    return {{"name", Text(d->GetName())},
            {"path", Text(d->GetPath())},
            {"aliases", aliases},
            {"rule", d->IsRule()},
            {"style", d->GetStyle()},
            {"stem", Text(d->GetStem())},
            {"footprintName", Text(d->GetFootprintName())},
            {"height", d->GetHeight()},
            {"maxHeight", d->GetMaxHeight()},
            {"standoff", d->GetStandoff()},
            {"inside", d->GetInside()},
            {"orient", d->GetOrient()},
            {"material", d->GetMaterial()},
            {"bodyColour", Colour(d->GetBodyColour())},
            {"bodyColourFormat", d->GetBodyColourFormat()},
            {"pinStyle", d->GetPinStyle()},
            {"pinLength", d->GetPinLength()},
            {"pinOffset", d->GetPinOffset()},
            {"pinColour", Colour(d->GetPinColour())},
            {"mountStyle", d->GetMountStyle()},
            {"mountCount", d->GetMountCount()},
            {"mountLength", d->GetMountLength()},
            {"mountOffset", d->GetMountOffset()},
            {"mountColour", Colour(d->GetMountColour())},
            {"shapeInside", d->GetShapeInside()},
            {"roundedEnds", d->GetRoundedEnds()},
            {"striped", d->GetStriped()},
            {"stripePin1", d->GetStripePin1()},
            {"stripe5Band", d->GetStripe5Band()},
            {"stripeColour", Colour(d->GetStripeColour())},
            {"topClosed", d->GetTopClosed()},
            {"topColoured", d->GetTopColoured()},
            {"topColour", Colour(d->GetTopColour())},
            {"primitives", primitives}};
}

// A package library made and freed by the library's own code.
using LibraryPointer = std::unique_ptr<CCompPackageLibrary>;

// The object is created through the class resolved from the loaded library. The static_cast is
// unchecked and relies on libraryClass being the class of CCompPackageLibrary.
LibraryPointer MakeLibrary(const PackageExports& e) {
    return LibraryPointer(static_cast<CCompPackageLibrary*>(e.libraryClass->CreateObject()));
}

// Reads the files into the library as Load does; false when one failed.
bool ReadFiles(const PackageExports& e, CCompPackageLibrary& library, const std::vector<std::string>& files) {
    // The reset comes before any reading; each file is then read into the same list of
    // definitions.
    e.reset(&library);
    bool ok = true;
    for (const std::string& file : files)
        if (!e.readList(&library.GetDefinitions(), CString(file))) ok = false;
    // Sorting waits until the last file is in, and also happens when a file failed, because
    // callers may still print or search what was read.
    e.sortList(&library.GetDefinitions());
    return ok;
}

// Collects the errors kept in the definition list as an array of UTF-8 texts, empty when there are
// none. Call it after ReadFiles, which is what fills the list.
Json Messages(CCompPackageLibrary& library) {
    Json messages = Json::array();
    const CStringList& errors = library.GetDefinitions().GetErrors();
    for (POSITION pos = errors.GetHeadPosition(); pos;) messages.push_back(Text(errors.GetNext(pos)));
    return messages;
}

// Writes one line without indentation. The replace handler matters because dump would otherwise
// throw on a text that is not valid UTF-8.
void Print(HostStreams& streams, const Json& result) {
    streams.out << result.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// packages body: the definition GetPackageDef gives a component placed on
// a footprint design, with the primitives generated for it.
int PackageBody(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    PackageBodyRequest request;
    std::string error;
    if (!ParsePackageBodyOptions(args, request, error)) {
        streams.err << "hosttool caddlestone: " << error << '\n';
        return Usage(group, streams);
    }
    CDesign design;
    // The component is placed before the library is opened, so bad input is reported without
    // loading anything.
    CComponent* component = PlaceForPackageBody(request, design, error);
    if (!component) {
        streams.err << error << '\n';
        return kBadInput;
    }
    HostLibrary library("caddlestone", streams.err);
    PackageExports exports;
    if (!library.IsLoaded() || !exports.Resolve(library)) return kFailed;
    // Locals are destroyed in reverse order, so the package library is deleted while the
    // HostLibrary holding its code still exists. Keep this declaration after that one.
    LibraryPointer packages = MakeLibrary(exports);
    // Load names the design's height attribute; the libraries are those of
    // the command line.
    exports.load(packages.get(), &design);
    // ReadFiles starts with a reset, so it follows load and the files of the command line have the
    // last word.
    bool ok = ReadFiles(exports, *packages, request.libraries);
    for (const Json& message : Messages(*packages)) streams.err << message.get<std::string>() << '\n';
    CCompPackageDef* def = exports.packageDef(packages.get(), component);
    Print(streams, {{"ok", ok}, {"definition", DefinitionJson(exports, def)}});
    // The result is printed either way; success needs every file read and a definition found.
    return ok && def ? kDone : kFailed;
}

} // namespace

// Options are checked in full before the library is loaded. The body command parses its own
// arguments; read, write and lookup share the loading and reading below and part again afterwards.
int RunCaddlestonePackages(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    // args: "packages" SUBCOMMAND ...
    if (args.size() < 3) return Usage(group, streams);
    const std::string& command = args[1];
    if (command == "body") return PackageBody(args, streams, group);
    std::vector<std::string> files;
    std::string out, footprint, component, package, heightText;
    bool hasFootprint = false, hasComponent = false;
    if (command == "read") {
        files.assign(args.begin() + 2, args.end());
    } else if (command == "write") {
        // Four arguments are the least: packages, write, the output file and one input file.
        if (args.size() < 4) return Usage(group, streams);
        out = args[2];
        files.assign(args.begin() + 3, args.end());
    } else if (command == "lookup") {
        for (std::size_t i = 2; i < args.size(); ++i) {
            const std::string& option = args[i];
            // Takes the argument after the option and moves i onto it, so the loop's own step
            // lands on the next option. It returns false when the option is the last argument.
            auto value = [&](std::string& into) {
                if (i + 1 >= args.size()) return false;
                into = args[++i];
                return true;
            };
            // Takes file names up to the next argument starting with two dashes: "--library a b
            // --footprint X" adds a and b. The option may be repeated, and the files add up.
            if (option == "--library") {
                while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) files.push_back(args[++i]);
            } else if (option == "--footprint") {
                if (!value(footprint)) return Usage(group, streams);
                hasFootprint = true;
            } else if (option == "--component") {
                if (!value(component)) return Usage(group, streams);
                hasComponent = true;
            } else if (option == "--package") {
                if (!value(package)) return Usage(group, streams);
            } else if (option == "--height") {
                if (!value(heightText)) return Usage(group, streams);
            } else {
                return Usage(group, streams);
            }
        }
        // The flags record that an option was given, so an empty footprint or component text still
        // counts. The package and the height may be left out.
        if (files.empty() || !hasFootprint || !hasComponent) return Usage(group, streams);
    } else {
        return Usage(group, streams);
    }
    // Stays -1 when --height is absent or its text is empty.
    int height = -1;
    if (!heightText.empty() && !ReadLengthValue(nullptr, CString(heightText), height)) {
        streams.err << "hosttool caddlestone: --height takes a length (millimetres without a unit), not '"
                    << heightText << "'\n";
        return kBadInput;
    }

    HostLibrary library("caddlestone", streams.err);
    PackageExports exports;
    if (!library.IsLoaded() || !exports.Resolve(library)) return kFailed;
    LibraryPointer packages = MakeLibrary(exports);
    bool ok = ReadFiles(exports, *packages, files);
    for (const Json& message : Messages(*packages)) streams.err << message.get<std::string>() << '\n';

    if (command == "read") {
        // Starts as an array so that an empty library prints [] and not null.
        Json definitions = Json::array();
        for (POSITION pos = packages->GetDefinitions().GetHeadPosition(); pos;)
            definitions.push_back(DefinitionJson(exports, packages->GetDefinitions().GetNext(pos)));
        // The messages appear here as well as on the error stream, and the definitions that were
        // read are printed even when a file failed.
        Print(streams, {{"ok", ok},
                        {"messages", Messages(*packages)},
                        {"default", DefinitionJson(exports, packages->GetDefault())},
                        {"definitions", definitions}});
        return ok ? kDone : kFailed;
    }
    if (command == "write") {
        if (!ok) return kFailed; // a library read in part is not written over anything
        if (!exports.writeList(&packages->GetDefinitions(), CString(out))) {
            streams.err << out << ": the package library could not be written\n";
            return kFailed;
        }
        Print(streams, {{"written", out}, {"definitions", packages->GetDefinitions().GetCount()}});
        return kDone;
    }
    CCompPackageDef* def = exports.lookup(packages.get(), CString(footprint), CString(component), CString(package), height);
    // True when the result is the default definition itself or has it as its source. Testing
    // GetDefault first keeps a definition without a source from matching an absent default, null
    // against null.
    bool fromDefault = def && packages->GetDefault() &&
                       (def == packages->GetDefault() || def->GetSourceDef() == packages->GetDefault());
    Print(streams, {{"definition", DefinitionJson(exports, def)}, {"fromDefault", fromDefault}});
    // Unlike body, finding no definition is not a failure here: the output holds null and the exit
    // code depends only on the files.
    return ok ? kDone : kFailed;
}

} // namespace marrowick::hosttool
