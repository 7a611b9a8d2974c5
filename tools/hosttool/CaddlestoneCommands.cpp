// hosttool caddlestone: the library configuration of the library basics
// library: folders, enabled files and folders, defaults and the lists.

#include "tools/hosttool/CaddlestoneControls.h"
#include "tools/hosttool/CaddlestoneDialogs.h"
#include "tools/hosttool/CaddlestoneLibraryEdits.h"
#include "tools/hosttool/CaddlestoneLibraryUse.h"
#include "tools/hosttool/CaddlestonePackages.h"
#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAutoFileList.h"
#include "platform/wistram/CRegistry.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <ostream>

namespace marrowick::hosttool {

const std::string_view kCaddlestoneUsage = "caddlestone folders add KEY FOLDER...\n"
                                           "caddlestone disable PATH...\n"
                                           "caddlestone enable PATH...\n"
                                           "caddlestone disable-folder TYPE FOLDER...\n"
                                           "caddlestone defaults\n"
                                           "caddlestone lists [KEY...]\n"
                                           "caddlestone packages read FILE...\n"
                                           "caddlestone packages write OUT FILE...\n"
                                           "caddlestone packages lookup --library FILE... --footprint NAME "
                                           "--component NAME [--package NAME] [--height MM]\n"
                                           "caddlestone packages body --library FILE... --footprint FOOTPRINT.json "
                                           "--component NAME [--attribute NAME=VALUE ...] [--board X1,Y1,X2,Y2]\n"
                                           "caddlestone library make KIND OUT FIXTURE.json\n"
                                           "caddlestone library dump FILE\n"
                                           "caddlestone design [--design pcb|scm] SCRIPT.json\n"
                                           "caddlestone controls fill KIND [--library FILE] [--filter PATTERN] [--pins N] "
                                           "[--flags N] [--background] [--show-library]\n"
                                           "caddlestone dialog choose-library|select-part|edit-assoc-part [--class KIND] "
                                           "[--part NAME] [--quantity N] [--minimum N] [--pins N] [--allow-buddy] "
                                           "[--fixed-quantity] --actions ACTIONS.json\n"
                                           "caddlestone copy parts|symbols SOURCE... --to LIBRARY "
                                           "[--answers yes|no|cancel|yes-all|no-all,...]\n"
                                           "caddlestone edit part|symbol NAME [--class KEY]";

namespace {

using Json = nlohmann::ordered_json;

// The exports this group calls, by their linker names. The list types are
// those of the library's EListType.
struct Exports {
    using ClassList = CLibraryList* (*)(const CRuntimeClass*);
    using NoArgumentList = CLibraryList* (*)();
    using TypeList = CLibraryList* (*)(int);
    using ClassText = CString (*)(const CRuntimeClass*);
    using ClassTextExpand = CString (*)(const CRuntimeClass*, bool);
    using Text = CString (*)();
    using TypeText = CString (*)(int);
    using Flag = bool (*)();

    // Each function is looked up by its mangled name, so nothing but the cast states its
    // signature. The names encode the parameter types but not the return types: after a change of
    // parameters in the library the lookup misses, while a changed return type would still resolve
    // and be called wrongly. Keep the string and the function type in step.
    explicit Exports(const HostLibrary& l)
        : getLibraryList(l.Export<ClassList>("_ZN12CLibraryInfo14GetLibraryListEPK13CRuntimeClass")),
          getSTEPModelList(l.Export<NoArgumentList>("_ZN12CLibraryInfo16GetSTEPModelListEv")),
          getTechnologyList(l.Export<ClassList>("_ZN12CLibraryInfo17GetTechnologyListEPK13CRuntimeClass")),
          getProfileList(l.Export<ClassList>("_ZN12CLibraryInfo14GetProfileListEPK13CRuntimeClass")),
          getBlockFileList(l.Export<NoArgumentList>("_ZN12CLibraryInfo16GetBlockFileListEv")),
          getList(l.Export<TypeList>("_ZN12CLibraryInfo7GetListEi")),
          getFormatFileList(l.Export<TypeList>("_ZN12CLibraryInfo17GetFormatFileListEi")),
          getColourFileList(l.Export<TypeList>("_ZN12CLibraryInfo17GetColourFileListEi")),
          enableFile(l.Export<void (*)(const CString&, bool)>("_ZN12CLibraryInfo10EnableFileERK7CStringb")),
          isFileEnabled(l.Export<bool (*)(const CString&)>("_ZN12CLibraryInfo13IsFileEnabledERK7CString")),
          enableFolder(l.Export<void (*)(const CString&, bool, int)>(
              "_ZN12CLibraryInfo12EnableFolderERK7CStringbNS_9EListTypeE")),
          isFolderEnabled(l.Export<bool (*)(const CString&, int)>(
              "_ZN12CLibraryInfo15IsFolderEnabledERK7CStringNS_9EListTypeE")),
          getDefaultLibrary(l.Export<ClassText>("_ZN12CLibraryInfo17GetDefaultLibraryEPK13CRuntimeClass")),
          getDefaultLibraryDir(l.Export<ClassText>("_ZN12CLibraryInfo20GetDefaultLibraryDirEPK13CRuntimeClass")),
          getDefaultTechnology(
              l.Export<ClassTextExpand>("_ZN12CLibraryInfo20GetDefaultTechnologyEPK13CRuntimeClassb")),
          getDefaultProfile(l.Export<ClassTextExpand>("_ZN12CLibraryInfo17GetDefaultProfileEPK13CRuntimeClassb")),
          getDefaultSTEPModel(l.Export<Text>("_ZN12CLibraryInfo19GetDefaultSTEPModelEv")),
          getDefaultSTEPModelDir(l.Export<Text>("_ZN12CLibraryInfo22GetDefaultSTEPModelDirEv")),
          getDefaultMacroFile(l.Export<Text>("_ZN12CLibraryInfo19GetDefaultMacroFileEv")),
          getDefaultScriptFile(l.Export<Text>("_ZN12CLibraryInfo20GetDefaultScriptFileEv")),
          getDefaultFormatFile(l.Export<TypeText>("_ZN12CLibraryInfo20GetDefaultFormatFileEi")),
          getCloseDialogOnEdit(l.Export<Flag>("_ZN12CLibraryInfo20GetCloseDialogOnEditEv")),
          getUseFloatingLibraryManager(l.Export<Flag>("_ZN12CLibraryInfo28GetUseFloatingLibraryManagerEv")) {}

    // The command functions call these pointers without testing them, so all must be found before
    // any command runs. One missing export therefore stops even a command that would not have used
    // it. A new member has to be added here as well as in the constructor.
    bool Complete() const {
        return getLibraryList && getSTEPModelList && getTechnologyList && getProfileList && getBlockFileList &&
               getList && getFormatFileList && getColourFileList && enableFile && isFileEnabled && enableFolder &&
               isFolderEnabled && getDefaultLibrary && getDefaultLibraryDir && getDefaultTechnology &&
               getDefaultProfile && getDefaultSTEPModel && getDefaultSTEPModelDir && getDefaultMacroFile &&
               getDefaultScriptFile && getDefaultFormatFile && getCloseDialogOnEdit && getUseFloatingLibraryManager;
    }

    ClassList getLibraryList;
    NoArgumentList getSTEPModelList;
    ClassList getTechnologyList;
    ClassList getProfileList;
    NoArgumentList getBlockFileList;
    TypeList getList;
    TypeList getFormatFileList;
    TypeList getColourFileList;
    void (*enableFile)(const CString&, bool);
    bool (*isFileEnabled)(const CString&);
    // The library declares the last parameter as its EListType; here it is passed as a plain int,
    // the position of the type in kTypeKeys.
    void (*enableFolder)(const CString&, bool, int);
    bool (*isFolderEnabled)(const CString&, int);
    ClassText getDefaultLibrary;
    ClassText getDefaultLibraryDir;
    ClassTextExpand getDefaultTechnology;
    ClassTextExpand getDefaultProfile;
    Text getDefaultSTEPModel;
    Text getDefaultSTEPModelDir;
    Text getDefaultMacroFile;
    Text getDefaultScriptFile;
    TypeText getDefaultFormatFile;
    Flag getCloseDialogOnEdit;
    Flag getUseFloatingLibraryManager;
};

// The list types of the library, by their type keys.
const char* const kTypeKeys[] = {"Libraries",   "Technology", "Profile", "FormatFiles", "BlockFiles",
                                 "ColourFiles", "STEPModels", "Macros",  "Scripts"};

// Gives the list type of a key, which is its position in kTypeKeys, ignoring case: "STEPModels"
// gives 6 and "scripts" gives 8. An unknown key gives -1, which has to be tested for before the
// result is used as an index.
int TypeOfKey(const std::string& key) {
    // The bound is the number of entries in kTypeKeys and has to change with it.
    for (int i = 0; i < 9; ++i)
        if (EqualNoCase(key, kTypeKeys[i])) return i;
    return -1;
}

// Looks a key up among the library kinds, ignoring case. Null is no error in itself: ListOfKey and
// FolderSection then go on to the keys that are not library kinds.
const ClassKey* FindLibraryKey(const std::string& key) {
    for (const ClassKey& k : LibraryClassKeys())
        if (EqualNoCase(key, k.key)) return &k;
    return nullptr;
}

// The list a key of `lists` names; null for an unknown key.
CLibraryList* ListOfKey(const Exports& e, const std::string& key) {
    // A null class asks for the list without naming a library kind; Defaults asks for the library
    // folder in the same way.
    if (EqualNoCase(key, "Directories")) return e.getLibraryList(nullptr);
    // Library kinds are tried before the fixed keys below, so a kind with the same key as one of
    // those would hide it.
    if (const ClassKey* library = FindLibraryKey(key)) return e.getLibraryList(library->documentClass);
    if (EqualNoCase(key, "STEPModels")) return e.getSTEPModelList();
    if (EqualNoCase(key, "Technology")) return e.getTechnologyList(RUNTIME_CLASS(CPcbDocument));
    if (EqualNoCase(key, "Profile")) return e.getProfileList(RUNTIME_CLASS(CPcbDocument));
    if (EqualNoCase(key, "BlockFiles")) return e.getBlockFileList();
    // 7 and 8 are the positions of "Macros" and "Scripts" in kTypeKeys.
    if (EqualNoCase(key, "Macros")) return e.getList(7);
    if (EqualNoCase(key, "Scripts")) return e.getList(8);
    if (EqualNoCase(key, "FormatFiles")) return e.getFormatFileList(3);
    if (EqualNoCase(key, "ColourFiles")) return e.getColourFileList(4);
    return nullptr;
}

// What `lists` shows when it is given no keys, in the order of the output. ListOfKey has to know
// each entry, because a key it does not know ends the whole command with kBadInput.
const char* const kListKeys[] = {"Directories", "Parts",      "PcbFootprints", "ScmSymbols", "PcbDocSymbols",
                                 "ScmDocSymbols", "Packages", "STEPModels",    "Technology", "Profile",
                                 "BlockFiles",  "Macros",     "Scripts",       "FormatFiles", "ColourFiles"};

// Disabled folders are included and told apart by their flag. The same index serves the path and
// the flag, so both have to be read from the one unchanged list.
Json FoldersOf(const CAutoFileList& list) {
    Json folders = Json::array();
    for (int i = 0; i < list.GetDirCount(); ++i)
        folders.push_back({{"path", list.GetDirs()[static_cast<std::size_t>(i)].path.str()},
                           {"enabled", list.IsDirEnabled(i)}});
    return folders;
}

Json ListJson(CLibraryList& list) {
    Json files = Json::array();
    // An empty name ends the walk. Next takes no position, so the walk's place is kept outside
    // this loop; do not start a second walk of the same list inside it.
    for (CString file = list.First(); !file.IsEmpty(); file = list.Next()) files.push_back(file.str());
    return {{"folders", FoldersOf(list)}, {"files", files}};
}

// The settings section of the folders of a key: the library kinds share one.
std::string FolderSection(const std::string& key) {
    // Because of the shared section, a folder added under one library kind is a folder for the
    // other library kinds too.
    if (EqualNoCase(key, "Directories") || EqualNoCase(key, "Libraries") || FindLibraryKey(key))
        return "Libraries\\Directories";
    int type = TypeOfKey(key);
    // Type 0 is "Libraries", which has returned above, so types 1 to 8 get a section here:
    // "profile" has type 2 and gives "Libraries\Profile", in the spelling of the table. An unknown
    // key has type -1 and gives an empty string, which AddFolders reports as bad input.
    return type > 0 ? std::string("Libraries\\") + kTypeKeys[type] : std::string();
}

// What a command function needs of the call. It holds references, so it must not outlive the
// arguments and streams it was made from. args[0] is the command word itself, which is why the
// functions count their operands from 1.
struct Run {
    const std::vector<std::string>& args;
    HostStreams& streams;
    const CommandGroup* group;
};

int Print(HostStreams& streams, const Json& result) {
    streams.out << result.dump() << '\n';
    return kDone;
}

// Edits the stored settings directly through CAutoFileList, so it works without loading the host
// library. The smallest valid call is "folders add KEY FOLDER", hence the four arguments.
int AddFolders(const Run& run) {
    if (run.args.size() < 4 || run.args[1] != "add") return Usage(run.group, run.streams);
    std::string section = FolderSection(run.args[2]);
    if (section.empty()) {
        run.streams.err << "hosttool caddlestone: no folder list named " << run.args[2] << '\n';
        return kBadInput;
    }
    CAutoFileList list;
    list.Init(nullptr, CString(section), "");
    // The stored folders are loaded before the new ones go in, so that saving writes the old and
    // the new together. Init comes first because it tells the list which section to use.
    list.LoadFromRegistry();
    for (std::size_t i = 3; i < run.args.size(); ++i) {
        // With an error code the check does not throw on a path it cannot examine, but counts it
        // as no folder. Such a folder only draws a warning and is still added.
        std::error_code ec;
        if (!std::filesystem::is_directory(run.args[i], ec))
            run.streams.err << run.args[i] << ": warning: no such folder (it gives no files)\n";
        list.InsertDir(CString(run.args[i]), -1);
    }
    // The new list is printed only once it has been stored; on failure the output stays empty and
    // the message names the settings store.
    if (!list.Save()) {
        run.streams.err << CRegistry::GetStorePath().str() << ": the settings could not be written\n";
        return kFailed;
    }
    return Print(run.streams, {{"section", section}, {"folders", FoldersOf(list)}});
}

// Serves both `enable` and `disable`. The state in the answer is read back from the library after
// each switch, not copied from the request, so it shows what the library really holds. A path
// given twice is switched and listed twice.
int SwitchFiles(const Run& run, const Exports& e, bool enable) {
    if (run.args.size() < 2) return Usage(run.group, run.streams);
    Json files = Json::array();
    for (std::size_t i = 1; i < run.args.size(); ++i) {
        CString path(run.args[i]);
        e.enableFile(path, enable);
        files.push_back({{"path", run.args[i]}, {"enabled", e.isFileEnabled(path)}});
    }
    // A braced list made up of pairs that start with a string becomes a JSON object, so one
    // disabled file prints as {"files":[{"path":"a","enabled":false}]}.
    return Print(run.streams, {{"files", files}});
}

// Needs the type key and at least one folder, so three arguments with the command word. The state
// is read back with the same type it was set for, since the library takes the type in both calls.
int DisableFolders(const Run& run, const Exports& e) {
    if (run.args.size() < 3) return Usage(run.group, run.streams);
    int type = TypeOfKey(run.args[1]);
    if (type < 0) {
        run.streams.err << "hosttool caddlestone: no list type named " << run.args[1] << '\n';
        return kBadInput;
    }
    Json folders = Json::array();
    for (std::size_t i = 2; i < run.args.size(); ++i) {
        CString folder(run.args[i]);
        e.enableFolder(folder, false, type);
        folders.push_back({{"path", run.args[i]}, {"enabled", e.isFolderEnabled(folder, type)}});
    }
    // The type is printed as kTypeKeys spells it, whatever case was typed.
    return Print(run.streams, {{"type", kTypeKeys[type]}, {"folders", folders}});
}

// Takes no operands, so a stray argument gives the usage text instead of being ignored.
int Defaults(const Run& run, const Exports& e) {
    if (run.args.size() != 1) return Usage(run.group, run.streams);
    Json libraries = Json::object();
    for (const ClassKey& k : LibraryClassKeys()) libraries[k.key] = e.getDefaultLibrary(k.documentClass).str();
    struct Kind {
        const char* name;
        const CRuntimeClass* documentClass;
    };
    // Technology and profile are asked for by document class. The names on the left are only the
    // member names in the output.
    const Kind kinds[] = {{"pcb", RUNTIME_CLASS(CPcbDocument)},
                          {"schematic", RUNTIME_CLASS(CScmDocument)},
                          {"part", RUNTIME_CLASS(CPartDocument)}};
    Json technology = Json::object();
    Json profile = Json::object();
    for (const Kind& k : kinds) {
        technology[k.name] = e.getDefaultTechnology(k.documentClass, false).str();
        profile[k.name] = e.getDefaultProfile(k.documentClass, false).str();
    }
    // Json is an ordered type, so the members are printed in the order written here, and moving a
    // line changes the output.
    Json defaults = {{"libraries", libraries},
                     {"libraryFolder", e.getDefaultLibraryDir(nullptr).str()},
                     {"technology", technology},
                     {"profile", profile},
                     {"stepModel", e.getDefaultSTEPModel().str()},
                     {"stepModelFolder", e.getDefaultSTEPModelDir().str()},
                     {"macro", e.getDefaultMacroFile().str()},
                     {"script", e.getDefaultScriptFile().str()},
                     {"formatFile", e.getDefaultFormatFile(3).str()}};
    Json preferences = {{"closeOnEdit", e.getCloseDialogOnEdit()},
                        {"floatingManager", e.getUseFloatingLibraryManager()}};
    return Print(run.streams, {{"defaults", defaults}, {"preferences", preferences}});
}

int Lists(const Run& run, const Exports& e) {
    // Skipping the command word needs a non-empty args, which RunCaddlestoneCommands has made
    // certain.
    std::vector<std::string> keys(run.args.begin() + 1, run.args.end());
    if (keys.empty()) keys.assign(std::begin(kListKeys), std::end(kListKeys));
    Json lists = Json::object();
    for (const std::string& key : keys) {
        // Nothing is printed until all keys are done, so one unknown key gives no output even
        // after good ones. Results are stored under the key as typed: "Parts" twice leaves one
        // entry, while "Parts" and "parts" leave two.
        CLibraryList* list = ListOfKey(e, key);
        if (!list) {
            run.streams.err << "hosttool caddlestone: no list named " << key << '\n';
            return kBadInput;
        }
        lists[key] = ListJson(*list);
    }
    return Print(run.streams, {{"lists", lists}});
}

} // namespace

// Sends the command on in two stages. `folders` and the commands with source files of their own
// are run first and set up whatever they need themselves; the remaining five share one loaded
// library and one set of exports.
int RunCaddlestoneCommands(const std::vector<std::string>& args, HostStreams& streams) {
    // Looked up on the first call and kept for later ones, so it relies on CommandGroups handing
    // out a table that lasts. It is null if the table has no such group.
    static const CommandGroup* self = [] {
        for (const CommandGroup& g : CommandGroups())
            if (g.name == std::string_view("caddlestone")) return &g;
        return static_cast<const CommandGroup*>(nullptr);
    }();
    Run run{args, streams, self};
    if (args.empty()) return Usage(self, streams);
    const std::string& command = args.front();
    if (command == "folders") return AddFolders(run);
    if (command == "packages") return RunCaddlestonePackages(args, streams, self);
    if (command == "library") return RunCaddlestoneLibrary(args, streams, self);
    if (command == "design") return RunCaddlestoneDesign(args, streams, self);
    if (command == "controls") return RunCaddlestoneControls(args, streams, self);
    if (command == "dialog") return RunCaddlestoneDialog(args, streams, self);
    if (command == "copy") return RunCaddlestoneCopy(args, streams, self);
    if (command == "edit") return RunCaddlestoneEdit(args, streams, self);
    // A misspelt command is caught before the library is loaded, so it gets the usage text and not
    // a load error. A new command that uses the exports has to be named here and also dispatched
    // below, where anything left over runs as `lists`.
    if (command != "disable" && command != "enable" && command != "disable-folder" && command != "defaults" &&
        command != "lists")
        return Usage(self, streams);

    // Declared before the exports so that it outlives them, as their pointers lead into the
    // library.
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    Exports exports(library);
    if (!exports.Complete()) return kFailed;
    if (command == "disable" || command == "enable") return SwitchFiles(run, exports, command == "enable");
    if (command == "disable-folder") return DisableFolders(run, exports);
    if (command == "defaults") return Defaults(run, exports);
    return Lists(run, exports);
}

} // namespace marrowick::hosttool
